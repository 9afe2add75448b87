#include "Platform/Desktop/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace pv {

namespace {

Q_LOGGING_CATEGORY(lcTrash, "pellovane.trash")

QString recordOf(const QString &trash, const QString &name)
{
    return trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo");
}

// Makes the home Trash and its two folders where they are missing; the Trash itself private to the user.
bool makeHomeTrash(const QString &trash)
{
    if (!QDir().mkpath(QFileInfo(trash).absolutePath()))
        return false;
    if (::mkdir(QFile::encodeName(trash).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return QDir().mkpath(trash + QStringLiteral("/files")) && QDir().mkpath(trash + QStringLiteral("/info"));
}

bool sameFolder(const QString &a, const QString &b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// Whether a volume's own Trash folder is named as the desktop names it: ".Trash-<uid>", or "<uid>" inside a
// shared ".Trash".
bool isVolumeTrash(const QString &trash)
{
    const QString uid = QString::number(::getuid());
    const QFileInfo info(trash);
    return info.fileName() == QStringLiteral(".Trash-") + uid
        || (info.fileName() == uid && QFileInfo(info.absolutePath()).fileName() == QStringLiteral(".Trash"));
}

// Whether `inTrash` lies in the home Trash or a volume's Trash, with the record of where it came from.
bool liesInATrash(const QString &inTrash, const QString &homeTrash)
{
    if (!QDir::isAbsolutePath(inTrash))
        return false;
    const QFileInfo item(inTrash);
    const QFileInfo files(item.absolutePath());
    if (files.fileName() != QStringLiteral("files") || !item.exists())
        return false;
    const QString trash = files.absolutePath();
    if (!QFileInfo::exists(recordOf(trash, item.fileName())))
        return false;
    return sameFolder(trash, homeTrash) || isVolumeTrash(trash);
}

// Returns an item that went somewhere other than a Trash to `original`, with the record written for it.
void putBack(const QString &movedTo, const QString &original)
{
    const QFileInfo moved(QDir::cleanPath(QDir::current().absoluteFilePath(movedTo)));
    if (!QFile::rename(moved.absoluteFilePath(), original)) {
        qCWarning(lcTrash).noquote() << "Could not put" << original << "back from" << moved.absoluteFilePath();
        return;
    }
    QFile::remove(recordOf(QFileInfo(moved.absolutePath()).absolutePath(), moved.fileName()));
}

} // namespace

QString homeTrashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

bool moveToTrash(const QString &path)
{
    return moveToTrash(path, [](const QString &item, QString *inTrash) { return QFile::moveToTrash(item, inTrash); });
}

bool moveToTrash(const QString &path, const TrashMove &move)
{
    // Without a home Trash to move into, the desktop's move may put the item in the working folder and still
    // call it a success.
    const QString trash = homeTrashFolder();
    if (!makeHomeTrash(trash)) {
        qCWarning(lcTrash).noquote() << "Cannot make the Trash at" << trash << "for" << path;
        return false;
    }
    QString inTrash;
    if (!move(path, &inTrash)) {
        qCWarning(lcTrash).noquote() << "Could not move" << path << "to the Trash";
        return false;
    }
    if (liesInATrash(inTrash, trash))
        return true;
    qCWarning(lcTrash).noquote() << "The move of" << path << "to the Trash ended at" << inTrash
                                 << "outside any Trash, so it goes back";
    putBack(inTrash, path);
    return false;
}

} // namespace pv
