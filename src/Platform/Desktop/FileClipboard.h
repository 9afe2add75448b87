#pragma once

#include <QList>
#include <QUrl>

class QMimeData;

namespace pv {

/// The clipboard and drag payload of local files: `text/uri-list` (what drops and most file managers read),
/// `x-special/gnome-copied-files` ("copy" and the URLs, what GNOME-style file managers paste) and the paths,
/// one a line, as plain text. Non-local URLs are left out. The caller owns the result. Any thread.
QMimeData *fileMimeData(const QList<QUrl> &files);

} // namespace pv
