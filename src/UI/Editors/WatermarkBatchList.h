#pragma once

#include "Model/FileItem.h"

#include <QList>
#include <QWidget>

#include <functional>

class FileRowDelegate;
class QListView;
class ThumbnailCache;

namespace pv {
class Label;
}

/// The files a watermark is applied to, under the editor: a heading ("Applied to all <n> photos") over an
/// inset card of painted file rows, each with its remove button, a hairline between rows and above the
/// "Add more…" row. The rows are a list view, so two hundred files stay cheap. GUI thread; the cache outlives the list.
class WatermarkBatchList final : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const QUuid &)> remove;
        std::function<void()> addMore;
    };

    /// `heading` has one "%1" for the count.
    WatermarkBatchList(ThumbnailCache &thumbnails, QString heading, Actions actions, QWidget *parent = nullptr);
    ~WatermarkBatchList() override;

    void setFiles(const QList<FileItem> &files);
    QListView *view() const { return m_view; }

private:
    class Rows;
    class RowsView;

    QString m_heading;
    Actions m_actions;
    pv::Label *m_title;
    Rows *m_rows;
    QListView *m_view;
    FileRowDelegate *m_delegate;
};
