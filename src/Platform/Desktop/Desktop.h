#pragma once

#include <QList>
#include <QPixmap>
#include <QString>
#include <QUrl>

class QObject;

namespace pv {

/// What the views ask of the desktop for a batch's own outputs: open a file with its default application, show
/// files in the file manager, put files or text on the clipboard, mail a file and drag files out. Each returns
/// at once (the drag once it is dropped); a failure is logged, never shown. GUI thread.
///
/// The calls added after `open` and `reveal` do nothing by default, so a fake that only records those two
/// still builds; the system desktop and the recording fakes of the result views override them all.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void open(const QUrl &file) = 0;
    /// Shows every local file selected in the file manager (nothing when there is none).
    virtual void reveal(const QList<QUrl> &files) = 0;
    /// Opens the user's Trash in the file manager.
    virtual void openTrash() {}
    /// Puts `files` on the clipboard so that a file manager pastes copies of them, and their paths as text.
    virtual void copyFiles(const QList<QUrl> &files) { (void)files; }
    /// Puts `text` on the clipboard as plain text, replacing what was there.
    virtual void copyText(const QString &text) { (void)text; }
    /// Whether a mail program can take an attachment here, so "Send by email…" may be offered.
    virtual bool canSendByEmail() const { return false; }
    /// Opens a new mail with the local `file` attached; nothing for a file that is not local.
    virtual void sendByEmail(const QUrl &file) { (void)file; }
    /// Drags `files` out of the view `source` with `image` under the pointer; returns when the drag ends.
    virtual void dragFiles(QObject *source, const QList<QUrl> &files, const QPixmap &image)
    {
        (void)source;
        (void)files;
        (void)image;
    }
};

} // namespace pv
