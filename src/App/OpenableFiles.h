#pragma once

#include "Platform/Core/CancelToken.h"

#include <QList>
#include <QUrl>

/// The one gate every way in (drops, the command line, a second process) passes before files reach the
/// intake: only local files that are, or link to, a regular file. Web URLs, folders, FIFOs, sockets, devices
/// and dangling links are left out; a link to a file is kept under its own name. Looks at each path's status
/// only (never opens a file, so a FIFO cannot block). Any thread.
namespace OpenableFiles {

bool isOpenable(const QUrl &url);
/// The openable URLs of `urls`, in their order. A long list is checked on a worker: `cancel` stops it
/// between files (it throws `Cancelled`).
QList<QUrl> filter(const QList<QUrl> &urls, const CancelToken &cancel = CancelToken());

} // namespace OpenableFiles
