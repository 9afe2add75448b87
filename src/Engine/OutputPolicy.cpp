#include "Engine/OutputPolicy.h"

#include "Engine/FileMove.h"
#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <optional>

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

[[noreturn]] void failNotAFolder(const QString &path)
{
    errno = ENOTDIR;
    throw FileSystemError::fromErrno(QStringLiteral("Creating"), path);
}

bool isFolder(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the folder `path` with any missing parents (an existing folder is fine). Throws FileSystemError with
// the system's error number; a file standing where a folder should be fails with ENOTDIR and its own path.
void makeFolders(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) == 0) {
        if (!S_ISDIR(info.st_mode))
            failNotAFolder(path);
        return;
    }
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path)
        makeFolders(parent);
    if (::mkdir(native.constData(), 0777) != 0 && errno != EEXIST)
        throw FileSystemError::fromErrno(QStringLiteral("Creating"), path);
    if (!isFolder(path))
        failNotAFolder(path);
}

// Creates a new folder at `path` (never one that exists) with any missing parents; the new folder gets
// `mode`, the parents the default.
void makeNewFolder(const QString &path, mode_t mode)
{
    makeFolders(QFileInfo(path).absolutePath());
    if (::mkdir(QFile::encodeName(path).constData(), mode) != 0)
        throw FileSystemError::fromErrno(QStringLiteral("Creating"), path);
}

// A folder as the application names it to people: from the home folder on ("Downloads › Pellovane"), else
// from the Downloads folder on, else the whole path, its parts joined by " › ".
QString shownFolder(const QString &path)
{
    QString shown = QDir::cleanPath(path);
    const QString home = QDir::cleanPath(QDir::homePath());
    const QString downloads = QStringLiteral("/Downloads/");
    if (home != QStringLiteral("/") && shown.startsWith(home + QLatin1Char('/')))
        shown = shown.mid(home.size());
    else if (const qsizetype at = shown.indexOf(downloads); at >= 0)
        shown = shown.mid(at);
    QStringList parts = shown.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? path : parts.join(QStringLiteral(" \u203A "));
}

// Why the system refused a write, as the end of a sentence, when it is for want of room or of the right to
// write; none for any other failure.
std::optional<QString> writeRefusal(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EROFS:
    case EACCES:
    case EPERM:
        return QStringLiteral("the folder is read-only");
    default:
        return std::nullopt;
    }
}

// Why the system refused to save into the results folder, as the end of a sentence; none for failures that
// say nothing about the folder.
std::optional<QString> refusal(const FileSystemError &error)
{
    if (const std::optional<QString> why = writeRefusal(error.code()))
        return why;
    if (error.code() == ENOTDIR) {
        const QFileInfo blocker(error.path());
        if (blocker.exists() && !blocker.isDir())
            return shownFolder(error.path()) + QStringLiteral(" is a file, not a folder");
    }
    return std::nullopt;
}

bool liesIn(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString inside = QDir::cleanPath(path);
    const QString outer = QDir::cleanPath(folder);
    return inside == outer || inside.startsWith(outer + QLatin1Char('/'));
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
    return QUrl::fromLocalFile(freeName(folder.toLocalFile(), name, 1).first);
}

std::pair<QString, int> OutputPolicy::freeName(const QString &folder, const QString &name, int from)
{
    QString stem = name;
    QString extension;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && dot < name.size() - 1) {
        stem = name.left(dot);
        extension = name.mid(dot + 1);
    }

    for (int n = std::max(from, 1);; ++n) {
        QString numbered = name;
        if (n > 1) {
            numbered = QStringLiteral("%1 %2").arg(stem).arg(n);
            if (!extension.isEmpty())
                numbered += QLatin1Char('.') + extension;
        }
        const QString candidate = joined(folder, numbered);
        if (!FileMove::existsAt(candidate))
            return {candidate, n};
    }
}

QUrl OutputPolicy::makeStagingDirectory() const
{
    const QString name = QStringLiteral(".Pellovane-staging-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString path = joined(m_resultsRoot, name);
    try {
        makeNewFolder(path, 0700); // private to the user: outputs may hold personal content
    } catch (const FileSystemError &error) {
        throwSavingFailure(error);
    }
    return folderUrl(path);
}

QUrl OutputPolicy::finalize(const QUrl &output, const QDateTime &date) const
{
    const QString folder = datedDirectory(date).toLocalFile();
    const QString source = QDir::cleanPath(output.toLocalFile());
    const QString name = QFileInfo(source).fileName();
    try {
        makeFolders(folder);
        // Another batch may take the free name between the look and the move. The move never replaces, so
        // it then goes on with the next number.
        for (int from = 1;;) {
            const auto [destination, number] = freeName(folder, name, from);
            try {
                FileMove::moveWithoutReplacing(source, destination, m_rename);
                return QUrl::fromLocalFile(destination);
            } catch (const NameTaken &) {
                from = number + 1;
            }
        }
    } catch (const FileSystemError &error) {
        throwSavingFailure(error);
    }
}

QUrl OutputPolicy::save(const QString &name, const QDateTime &date,
                        const std::function<void(const QString &path)> &write) const
{
    const QUrl staging = makeStagingDirectory();
    const auto cleanUp = qScopeGuard([&staging] { cleanUpStaging(staging); });
    const QString path = joined(staging.toLocalFile(), name);
    try {
        write(path);
    } catch (...) {
        std::rethrow_exception(savingFailure(std::current_exception(), staging));
    }
    return finalize(QUrl::fromLocalFile(path), date);
}

std::exception_ptr OutputPolicy::savingFailure(const std::exception_ptr &error, const QUrl &folder) const
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const Error &failure) {
        const std::optional<QString> why = writeRefusal(failure.errorNumber());
        if (why && liesIn(failure.path(), folder.toLocalFile()))
            return std::make_exception_ptr(ToolError(savingSentence(*why), failure));
    } catch (...) {
    }
    return error;
}

QString OutputPolicy::savingSentence(const QString &why) const
{
    return QStringLiteral("Pellovane couldn't save into %1: %2.").arg(shownFolder(m_resultsRoot), why);
}

void OutputPolicy::throwSavingFailure(const FileSystemError &error) const
{
    if (const std::optional<QString> why = refusal(error))
        throw ToolError(savingSentence(*why), error);
    throw error;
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
