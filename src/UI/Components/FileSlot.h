#pragma once

#include "Model/FileItem.h"
#include "Model/FileKind.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class ThumbnailCache;
class QPushButton;

namespace pv {
class Label;
}

/// A labelled box for one file of one kind. Empty, it shows the kind's symbol, a prompt and a button to choose
/// a file; holding one, its thumbnail (a large one for a video, a small card otherwise), name and description
/// with a remove button. A drop of files on the box, in either state, hands the dropped files of the slot's
/// kind to `onDrop` in their order; a drop with none is refused. The slot decides nothing itself: choosing,
/// removing and dropping are its user's. While files are dragged over the empty box it is filled with the
/// faint accent. GUI thread; the cache outlives it.
class FileSlot final : public QWidget {
    Q_OBJECT

public:
    struct Spec {
        FileKind kind = FileKind::video;
        QString label;
        std::optional<FileItem> file;
        QString emptyPrompt;
        QString chooseTitle;
        std::function<void()> onChoose;
        std::function<void()> onRemove;
        std::function<void(const QList<QUrl> &)> onDrop;
    };

    FileSlot(ThumbnailCache &thumbnails, Spec spec, QWidget *parent = nullptr);

    /// The dropped URLs the slot takes: those of its kind, in order.
    static QList<QUrl> accepted(const QList<QUrl> &urls, FileKind kind);
    /// The empty box's height: 200 for a video, 120 otherwise.
    static int emptyHeight(FileKind kind);

    bool isTargeted() const { return m_targeted; }
    QWidget *box() const { return m_box; }
    QPushButton *chooseButton() const { return m_choose; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QWidget *empty();
    QWidget *filled(const FileItem &file);
    QWidget *nameRow(const FileItem &file, QWidget *parent);
    void setTargeted(bool targeted);

    ThumbnailCache &m_thumbnails;
    Spec m_spec;
    QWidget *m_box = nullptr;
    QPushButton *m_choose = nullptr;
    bool m_targeted = false;
};
