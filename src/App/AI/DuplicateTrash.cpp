/*
 * Runs the checks from cheap to thorough and stops at the first reason to keep the file:
 * existence, then size and modification time, then whether it is its own keeper.
 */
#include "App/AI/DuplicateTrash.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
};

std::optional<Identity> identityOf(const QString &path)
{
    struct stat status {};
    // stat follows symbolic links, so a link gets the identity of the file it points to.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return Identity{status.st_dev, status.st_ino};
}

} // namespace

std::optional<QString> DuplicateTrash::reasonToKeep(const Candidate &candidate)
{
    const QFileInfo file(candidate.path);
    if (!file.exists())
        return QStringLiteral("it is gone");
    if (file.size() != candidate.analysedSize || file.lastModified() != candidate.analysedModified)
        return QStringLiteral("it changed since the analysis");
    const QString canonical = file.canonicalFilePath();
    const QString keeperCanonical = QFileInfo(candidate.keeperPath).canonicalFilePath();
    // A canonical path is empty when the file does not exist, so one that vanished after the first
    // check is kept as well.
    if (canonical.isEmpty() || canonical == keeperCanonical)
        return QStringLiteral("it is its keeper");
    const auto identity = identityOf(candidate.path);
    const auto keeperIdentity = identityOf(candidate.keeperPath);
    if (!identity)
        return QStringLiteral("it cannot be read");
    // Inode numbers are unique only within one device, hence both are compared.
    if (keeperIdentity && identity->device == keeperIdentity->device && identity->inode == keeperIdentity->inode)
        return QStringLiteral("it is the same file as its keeper");
    return std::nullopt;
}
