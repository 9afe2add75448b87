#include "Engine/OutputPolicy.h"

#include "Engine/FileMove.h"
#include "Engine/FileSystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QUuid>

#include <sys/stat.h>

namespace OutputPolicy {
namespace {

QMutex &overrideMutex()
{
    static QMutex mutex;
    return mutex;
}

std::optional<QString> &overrideFolder()
{
    static std::optional<QString> folder;
    return folder;
}

QString joined(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

QUrl folderUrl(const QString &path)
{
    return QUrl::fromLocalFile(QDir::cleanPath(path));
}

// Creates a new folder at `path` (never one that exists) with any missing parents; the new folder gets
// `mode`, the parents the default.
void makeNewFolder(const QString &path, mode_t mode)
{
    const QString parent = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(parent))
        throw FileSystemError(QStringLiteral("Creating"), parent, QStringLiteral("the folder cannot be made"));
    if (::mkdir(QFile::encodeName(path).constData(), mode) != 0)
        throw FileSystemError::fromErrno(QStringLiteral("Creating"), path);
}

} // namespace

void setBaseDirectoryOverride(const std::optional<QString> &folder)
{
    QMutexLocker lock(&overrideMutex());
    overrideFolder() = folder;
}

std::optional<QString> baseDirectoryOverride()
{
    QMutexLocker lock(&overrideMutex());
    return overrideFolder();
}

QUrl baseDirectory()
{
    if (const auto folder = baseDirectoryOverride())
        return folderUrl(*folder);
    QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (downloads.isEmpty())
        downloads = joined(QDir::homePath(), QStringLiteral("Downloads"));
    return folderUrl(joined(downloads, QStringLiteral("Pellovane")));
}

QUrl datedDirectory(const QDateTime &date)
{
    // QDate's ISO text uses ASCII digits and the Gregorian calendar whatever the user's locale.
    const QString day = date.toLocalTime().date().toString(Qt::ISODate);
    return folderUrl(joined(baseDirectory().toLocalFile(), day));
}

QUrl uniqueDestination(const QUrl &folder, const QString &name)
{
    const QString folderPath = folder.toLocalFile();
    QString stem = name;
    QString extension;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && dot < name.size() - 1) {
        stem = name.left(dot);
        extension = name.mid(dot + 1);
    }

    QString candidate = joined(folderPath, name);
    for (int n = 2; FileMove::existsAt(candidate); ++n) {
        QString numbered = QStringLiteral("%1 %2").arg(stem).arg(n);
        if (!extension.isEmpty())
            numbered += QLatin1Char('.') + extension;
        candidate = joined(folderPath, numbered);
    }
    return QUrl::fromLocalFile(candidate);
}

QUrl makeStagingDirectory()
{
    const QString name = QStringLiteral("Pellovane-staging-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString path = joined(QDir::tempPath(), name);
    makeNewFolder(path, 0700); // private to the user: outputs may hold personal content
    return folderUrl(path);
}

QUrl finalize(const QUrl &output, const QDateTime &date)
{
    const QString folder = datedDirectory(date).toLocalFile();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw FileSystemError(QStringLiteral("Creating"), folder, QStringLiteral("the folder cannot be made"));
    const QString source = QDir::cleanPath(output.toLocalFile());
    const QUrl destination = uniqueDestination(QUrl::fromLocalFile(folder), QFileInfo(source).fileName());
    FileMove::moveWithoutReplacing(source, destination.toLocalFile());
    return destination;
}

void cleanUpStaging(const QUrl &stagingDirectory)
{
    const QString path = stagingDirectory.toLocalFile();
    if (!path.isEmpty())
        QDir(path).removeRecursively();
}

} // namespace OutputPolicy
