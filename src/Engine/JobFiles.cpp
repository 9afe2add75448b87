/*
 * Derives a name from a source item, and clears or measures paths on disk, keeping no state
 * between calls.
 */
#include "Engine/JobFiles.h"

#include "Engine/FileSystemError.h"

#include <QFile>
#include <QFileInfo>

namespace JobFiles {

QString stem(const FileItem &source)
{
    const QString name = source.displayName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 is no extension: ".profile" stays whole.
    return dot > 0 ? name.left(dot) : name;
}

void removeExisting(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, hence isSymLink().
    if (!info.exists() && !info.isSymLink())
        return;
    QFile file(path);
    if (!file.remove())
        throw FileSystemError(QStringLiteral("remove"), path, file.errorString());
}

JobOutput outputOf(const QString &path)
{
    const QFileInfo info(path);
    // A folder output reports 0.
    return JobOutput{QUrl::fromLocalFile(path), info.isFile() ? info.size() : 0};
}

} // namespace JobFiles
