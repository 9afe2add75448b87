#include "App/OpenableFiles.h"

#include <QFile>

#include <sys/stat.h>

namespace OpenableFiles {

bool isOpenable(const QUrl &url)
{
    if (!url.isLocalFile())
        return false;
    const QString path = url.toLocalFile();
    if (path.isEmpty())
        return false;
    // stat follows links: a dangling link fails here, a link to a regular file passes as that file.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return S_ISREG(status.st_mode);
}

QList<QUrl> filter(const QList<QUrl> &urls, const CancelToken &cancel)
{
    QList<QUrl> kept;
    for (const QUrl &url : urls) {
        cancel.throwIfCancelled();
        if (isOpenable(url))
            kept.append(url);
    }
    return kept;
}

} // namespace OpenableFiles
