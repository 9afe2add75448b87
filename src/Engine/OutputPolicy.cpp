#include "Engine/OutputPolicy.h"

#include "Engine/FileMove.h"
#include "Engine/FileSystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <sys/stat.h>

namespace {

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

QString OutputPolicy::defaultResultsRoot()
{
    QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (downloads.isEmpty())
        downloads = joined(QDir::homePath(), QStringLiteral("Downloads"));
    return joined(downloads, QStringLiteral("Pellovane"));
}

OutputPolicy::OutputPolicy(QString resultsRoot, FileMove::Rename rename)
    : m_resultsRoot(resultsRoot.isEmpty() ? defaultResultsRoot() : QDir::cleanPath(resultsRoot)), m_rename(rename)
{
}

QUrl OutputPolicy::baseDirectory() const
{
    return QUrl::fromLocalFile(m_resultsRoot);
}

QUrl OutputPolicy::datedDirectory(const QDateTime &date) const
{
    // QDate's ISO text uses ASCII digits and the Gregorian calendar whatever the user's locale.
    const QString day = date.toLocalTime().date().toString(Qt::ISODate);
    return folderUrl(joined(m_resultsRoot, day));
}

QUrl OutputPolicy::uniqueDestination(const QUrl &folder, const QString &name)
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

QUrl OutputPolicy::makeStagingDirectory() const
{
    const QString name = QStringLiteral(".Pellovane-staging-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString path = joined(m_resultsRoot, name);
    makeNewFolder(path, 0700); // private to the user: outputs may hold personal content
    return folderUrl(path);
}

QUrl OutputPolicy::finalize(const QUrl &output, const QDateTime &date) const
{
    const QString folder = datedDirectory(date).toLocalFile();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw FileSystemError(QStringLiteral("Creating"), folder, QStringLiteral("the folder cannot be made"));
    const QString source = QDir::cleanPath(output.toLocalFile());
    const QUrl destination = uniqueDestination(QUrl::fromLocalFile(folder), QFileInfo(source).fileName());
    FileMove::moveWithoutReplacing(source, destination.toLocalFile(), m_rename);
    return destination;
}

void OutputPolicy::removeAbandonedStaging(const QDateTime &before) const
{
    const QDir root(m_resultsRoot);
    const QFileInfoList folders = root.entryInfoList({QStringLiteral(".Pellovane-staging-*")},
                                                     QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &folder : folders) {
        if (!folder.isSymLink() && folder.lastModified() < before)
            cleanUpStaging(QUrl::fromLocalFile(folder.absoluteFilePath()));
    }
}

void OutputPolicy::cleanUpStaging(const QUrl &stagingDirectory)
{
    const QString path = stagingDirectory.toLocalFile();
    if (!path.isEmpty())
        QDir(path).removeRecursively();
}
