#pragma once

#include "UI/Shell/CapsuleButton.h"

#include "Model/FileItem.h"

#include <QList>
#include <QString>

namespace pv {
class Label;
} // namespace pv

/// The top bar's summary of a batch: "3 PDFs · 10 pages", "2 files · 4.2 MB". Shows and takes no clicks; the
/// texts follow `setFiles` in place. GUI thread.
class BatchPill final : public CapsulePill {
    Q_OBJECT

public:
    explicit BatchPill(const QList<FileItem> &files, QWidget *parent = nullptr);

    void setFiles(const QList<FileItem> &files);

    /// "3 videos" when every file is of one kind, else "<n> files".
    static QString label(const QList<FileItem> &files);
    /// "1 page" or "<n> pages" when every file is a PDF whose page count is known, else the total size
    /// ("4.2 MB").
    static QString detail(const QList<FileItem> &files);

private:
    pv::Label *m_label;
    pv::Label *m_detail;
};
