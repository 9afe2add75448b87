/*
 * Passes requests between processes as small JSON files in a folder that only the user may enter.
 * The writer puts the whole request under a temporary name, renames it to "<id>.json" and returns
 * the id. On the reading side `take` fetches one request by id, while `drainPending` collects the
 * waiting ones and sorts them by age. Both check the folder first and then go through
 * `readAndDelete`, which notes the id in `m_handled`, rejects unsuitable entries and unlinks the
 * file before decoding its bytes.
 */
#include "App/QuickActions/FileManagerRequestInbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <utility>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcRequests, "pellovane.requests")

QByteArray native(const QString &path) { return QFile::encodeName(path); }

QString requestFileName(const QString &id) { return id + QStringLiteral(".json"); }

/// The id of a request file's name ("<UUID>.json", the extension in lower case), or nothing.
std::optional<QString> idOfName(const QString &name)
{
    // A request still being written ends in ".json.tmp", fails this test and is left alone until
    // its rename.
    if (!name.endsWith(QLatin1String(".json")))
        return std::nullopt;
    // 5 is the length of ".json", so a 41-character name leaves the 36 characters of the UUID.
    const QString id = name.chopped(5);
    return FileManagerService::isRequestID(id) ? std::optional(id) : std::nullopt;
}

/// When the file at `path` was made, for ordering: its birth time where the file system keeps one, then its
/// last change (requests written within one tick of the clock share a birth time). Times that cannot be read
/// count as the earliest, so such files come first.
std::pair<QDateTime, QDateTime> madeAt(const QString &path)
{
    const QFileInfo info(path);
    const auto orEarliest = [](const QDateTime &time) {
        // An invalid time would have no dependable place in the order, so the epoch stands in for
        // it.
        return time.isValid() ? time : QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    };
    const QDateTime changed = orEarliest(info.fileTime(QFile::FileModificationTime));
    const QDateTime born = info.fileTime(QFile::FileBirthTime);
    // Pairs compare by their first member and use the second only on a tie. Without a birth time
    // both members are the last change.
    return {born.isValid() ? born : changed, changed};
}

// Unlinks the entry itself, so a symbolic link goes and its target stays. An entry that is already
// gone (ENOENT) is the wanted result and is not logged; `why` only serves the log.
void removeEntry(const QString &path, const char *why)
{
    if (::unlink(native(path).constData()) != 0 && errno != ENOENT)
        qCWarning(lcRequests) << "Could not delete the request file" << path << "(" << why << "):" << std::strerror(errno);
}

} // namespace

QString FileManagerRequestInbox::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Pellovane/Requests"));
}

bool FileManagerRequestInbox::isPrivateFolder(const QString &folder)
{
    // `lstat` reports on a link itself, so a link to a perfectly private directory still fails the
    // directory test below.
    struct stat status {};
    if (::lstat(native(folder).constData(), &status) != 0)
        return false;
    // The mask 07777 keeps the set-id and sticky bits as well as the permissions, so 0755 is
    // refused and so is 02700.
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 07777) == 0700;
}

FileManagerRequestInbox::FileManagerRequestInbox(QString folder) : m_folder(std::move(folder)) {}

std::optional<FileManagerRequest> FileManagerRequestInbox::take(const QString &id)
{
    // The id becomes part of a path, so it is checked before anything is looked up: text such as
    // "../x" never reaches the file system.
    if (!FileManagerService::isRequestID(id) || !isPrivateFolder(m_folder))
        return std::nullopt;
    return readAndDelete(id);
}

QList<FileManagerRequest> FileManagerRequestInbox::drainPending()
{
    // A folder that does not exist just means nothing was ever sent, so it returns before the
    // warning below.
    if (!QFileInfo::exists(m_folder))
        return {};
    if (!isPrivateFolder(m_folder)) {
        qCWarning(lcRequests) << "The requests folder" << m_folder
                              << "is not a folder private to this user; its requests were left unread.";
        return {};
    }
    struct Entry {
        QString id;
        std::pair<QDateTime, QDateTime> madeAt;
    };
    QList<Entry> entries;
    const QDir folder(m_folder);
    // The filters also list hidden entries, directories and broken links, so that an odd entry
    // with a request's name gets cleared away too. Qt's own sorting is off because the entries are
    // ordered by age below.
    for (const QString &name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        if (const std::optional<QString> id = idOfName(name))
            entries.append({*id, madeAt(folder.filePath(name))});
    }
    // The times were read once while listing, so the order cannot shift during the sort. Entries
    // with equal times keep the order of the listing.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.madeAt < b.madeAt; });
    QList<FileManagerRequest> requests;
    for (const Entry &entry : entries) {
        if (std::optional<FileManagerRequest> request = readAndDelete(entry.id))
            requests.append(std::move(*request));
    }
    return requests;
}

std::optional<FileManagerRequest> FileManagerRequestInbox::readAndDelete(const QString &id)
{
    const QString path = QDir(m_folder).filePath(requestFileName(id));
    // The id was dealt with earlier in this run but its file is there again or could not be
    // deleted, so only the deletion is tried.
    if (m_handled.contains(id)) {
        removeEntry(path, "read before");
        return std::nullopt;
    }
    struct stat status {};
    // The id is not noted when there is no entry, so a request that turns up under it later can
    // still be read.
    if (::lstat(native(path).constData(), &status) != 0)
        return std::nullopt;
    // Noted before the checks, so a rejected entry is not examined a second time even if deleting
    // it fails.
    m_handled.insert(id);
    if (!S_ISREG(status.st_mode)) {
        qCWarning(lcRequests) << "Deleted" << path << "unread: it is not a regular file.";
        removeEntry(path, "not a regular file");
        return std::nullopt;
    }
    if (status.st_size > FileManagerRequest::maxFileBytes) {
        qCWarning(lcRequests) << "Deleted" << path << "unread: it holds" << qint64(status.st_size) << "bytes.";
        removeEntry(path, "too large");
        return std::nullopt;
    }
    // Opened without following a link and without waiting, in case the entry was swapped since it was looked at.
    QFile file;
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from hanging on a pipe
    // that has no writer.
    const int descriptor = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    QByteArray bytes;
    if (descriptor >= 0 && file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        struct stat opened {};
        // `fstat` judges what was really opened, not what the path named earlier. Reading one byte
        // past the limit reveals a file that grew after the size check: 1048577 bytes are then
        // refused below.
        if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode))
            bytes = file.read(FileManagerRequest::maxFileBytes + 1);
        file.close();
    } else if (descriptor >= 0) {
        ::close(descriptor);
    }
    // Deleted before decoding, so a malformed request is removed as well. If the open failed,
    // `bytes` is empty, which is no JSON object, and the request is dropped with a warning.
    removeEntry(path, "read");
    std::optional<FileManagerRequest> request;
    if (bytes.size() <= FileManagerRequest::maxFileBytes)
        request = FileManagerRequest::decode(bytes);
    if (!request)
        qCWarning(lcRequests) << "Dropped" << path << ": it is not a request Pellovane can read.";
    return request;
}

namespace FileManagerRequestWriter {

std::optional<QString> write(const QString &folder, const FileManagerRequest &request)
{
    // Makes only the folders above, with ordinary permissions; the last one is made separately so
    // that it has mode 0700 from the start.
    if (!QDir().mkpath(QFileInfo(folder).absolutePath())) {
        qCWarning(lcRequests) << "Could not make the folder above" << folder;
        return std::nullopt;
    }
    // An existing folder is accepted here and judged by the privacy check that follows.
    if (::mkdir(native(folder).constData(), 0700) != 0 && errno != EEXIST) {
        qCWarning(lcRequests) << "Could not make the requests folder" << folder << ":" << std::strerror(errno);
        return std::nullopt;
    }
    if (!FileManagerRequestInbox::isPrivateFolder(folder)) {
        qCWarning(lcRequests) << "The requests folder" << folder
                              << "is not a folder private to this user; the request was not written.";
        return std::nullopt;
    }
    // Without braces the text has the 36-character form that `isRequestID` asks for, so the
    // readers recognise the name.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString finalPath = QDir(folder).filePath(requestFileName(id));
    const QString partPath = finalPath + QStringLiteral(".tmp");
    // O_EXCL refuses a name that already exists, links included, and 0600 keeps the content to
    // this user.
    const int descriptor =
        ::open(native(partPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    QFile part;
    if (descriptor < 0 || !part.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        qCWarning(lcRequests) << "Could not write" << partPath << ":" << std::strerror(errno);
        if (descriptor >= 0)
            ::close(descriptor);
        return std::nullopt;
    }
    const QByteArray bytes = request.encode();
    // `flush` hands Qt's buffer to the system now, so a failed write, such as on a full disk, is
    // noticed before the rename.
    const bool written = part.write(bytes) == bytes.size() && part.flush();
    part.close();
    // A rename within one folder is atomic, so a reader finds either no "<id>.json" or the
    // complete one.
    if (!written || ::rename(native(partPath).constData(), native(finalPath).constData()) != 0) {
        qCWarning(lcRequests) << "Could not finish the request file" << finalPath << ":" << std::strerror(errno);
        ::unlink(native(partPath).constData());
        return std::nullopt;
    }
    return id;
}

} // namespace FileManagerRequestWriter
