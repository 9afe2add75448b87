/*
 * Puts the files built by FileManagerEntries below the user's data folder, finds them again and
 * deletes them. No state is kept beyond the places given at construction: the program lookup tells
 * which file managers are installed, and the marker inside a file tells whether an entry is in
 * place. Installing and checking cover the installed file managers, while removal covers all known
 * ones. Both writing and deleting carry on after a failed file and report it in the result.
 */
#include "App/QuickActions/FileManagerIntegration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

Q_LOGGING_CATEGORY(lcFileManager, "pellovane.filemanager")

using FileManagerEntries::Entry;
using FileManagerEntries::FileManager;

constexpr QFileDevice::Permissions executablePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::ExeOther;

// A file that is missing or cannot be opened counts as unmarked. Entries carry the marker within
// their first two lines, so 64 KiB is enough and a huge file is not read whole.
bool carriesMarker(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(64 * 1024).contains(FileManagerEntries::marker());
}

} // namespace

FileManagerIntegration::Places FileManagerIntegration::systemPlaces()
{
    return {QCoreApplication::applicationFilePath(),
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            [](const QString &name) { return !QStandardPaths::findExecutable(name).isEmpty(); }};
}

FileManagerIntegration::FileManagerIntegration(Places places) : m_places(std::move(places)) {}

QString FileManagerIntegration::absolute(const QString &relativePath) const
{
    return QDir(m_places.dataHome).filePath(relativePath);
}

QList<FileManager> FileManagerIntegration::presentFileManagers() const
{
    QList<FileManager> present;
    for (FileManager fileManager : FileManagerEntries::allFileManagers()) {
        // An empty `hasProgram` means no file manager is present.
        if (m_places.hasProgram && m_places.hasProgram(FileManagerEntries::programName(fileManager)))
            present.append(fileManager);
    }
    return present;
}

bool FileManagerIntegration::isSupported() const
{
    return !presentFileManagers().isEmpty();
}

bool FileManagerIntegration::isEnabled() const
{
    for (FileManager fileManager : presentFileManagers()) {
        const QList<Entry> entries = FileManagerEntries::entries(fileManager, m_places.program);
        // A single entry without the marker makes this file manager count as not set up; the rest
        // of the content is not compared.
        const bool installed = std::all_of(entries.begin(), entries.end(), [this](const Entry &entry) {
            return carriesMarker(absolute(entry.relativePath));
        });
        if (installed)
            return true;
    }
    return false;
}

bool FileManagerIntegration::install() const
{
    const QList<FileManager> present = presentFileManagers();
    if (present.isEmpty()) {
        qCWarning(lcFileManager) << "No supported file manager (Files, Nemo or Dolphin) is installed:"
                                 << "the quick-action entries were not installed.";
        return false;
    }
    bool allWritten = true;
    for (FileManager fileManager : present) {
        for (const Entry &entry : FileManagerEntries::entries(fileManager, m_places.program)) {
            const QString path = absolute(entry.relativePath);
            QSaveFile file(path);
            // The folder must exist before `open`, because QSaveFile writes its temporary file
            // next to the target. A failed or short write skips `commit`, and the old file then
            // stays as it was.
            const bool written = QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
                && file.write(entry.content) == entry.content.size() && file.commit();
            // Permissions are set by path, so they have to wait until `commit` has put the new
            // file there.
            if (written && entry.executable)
                QFile::setPermissions(path, executablePermissions);
            if (!written) {
                qCWarning(lcFileManager) << "Could not write the quick-action entry" << path << ":" << file.errorString();
                allWritten = false;
            }
        }
    }
    return allWritten;
}

bool FileManagerIntegration::remove() const
{
    bool allRemoved = true;
    for (FileManager fileManager : FileManagerEntries::allFileManagers()) {
        for (const Entry &entry : FileManagerEntries::entries(fileManager, m_places.program)) {
            const QString path = absolute(entry.relativePath);
            // A missing entry is skipped here too, so removing when nothing is installed still
            // succeeds.
            if (!carriesMarker(path))
                continue;
            if (!QFile::remove(path)) {
                qCWarning(lcFileManager) << "Could not delete the quick-action entry" << path;
                allRemoved = false;
            }
        }
    }
    // The Nautilus entries' own folder goes once it holds nothing else.
    QDir().rmdir(absolute(QStringLiteral("nautilus/scripts/Pellovane")));
    return allRemoved;
}
