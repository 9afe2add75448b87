/*
 * Installs speech model files and tells whether one is already in place. A download lands in a
 * private temporary folder, is checked against the expected digest, and then replaces the old
 * file; a small record beside the model is written last. Later checks compare that record with the
 * file's size and modification time instead of hashing the model again. A model without a matching
 * record counts as not installed.
 */
#include "Tools/Speech/WhisperModelManager.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// Also sets how often a cancel is noticed while hashing: a file of 147951465 bytes takes 142 such
// reads, with a check before each.
constexpr qint64 kDigestChunk = 1024 * 1024;

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

/// What the record beside a verified model says; compared whole with what the file is now.
QJsonObject recordOf(const QString &digest, const QFileInfo &model)
{
    // Numbers are stored as strings, so the comparison is one of exact text and does not depend on
    // how JSON holds large numbers.
    return QJsonObject{{key("sha256"), digest},
                       {key("size"), QString::number(model.size())},
                       {key("modified"), QString::number(model.lastModified().toMSecsSinceEpoch())}};
}

} // namespace

WhisperModelManager::WhisperModelManager() : WhisperModelManager(defaultModelsDirectory(), WhisperDownloader()) {}

WhisperModelManager::WhisperModelManager(QString modelsDirectory, WhisperDownloader downloader)
    : m_modelsDirectory(std::move(modelsDirectory)), m_downloader(std::move(downloader))
{
}

QString WhisperModelManager::defaultModelsDirectory()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Pellovane/Models"));
}

QString WhisperModelManager::location(const WhisperModelFile &file) const
{
    return QDir(m_modelsDirectory).filePath(file.filename);
}

QString WhisperModelManager::recordLocation(const WhisperModelFile &file) const
{
    return location(file) + QStringLiteral(".verified");
}

bool WhisperModelManager::isInstalled(const WhisperModelFile &file) const
{
    const QFileInfo model(location(file));
    if (!model.isFile() || model.size() != file.byteSize)
        return false;
    QFile record(recordLocation(file));
    if (!record.open(QIODevice::ReadOnly))
        return false;
    // Text that does not parse gives a document that is no object, so a damaged record counts as
    // not installed.
    const QJsonDocument recorded = QJsonDocument::fromJson(record.read(4096));
    // A changed expected digest, size or modification time makes this false, and ensure() then
    // fetches the model again.
    return recorded.isObject() && recorded.object() == recordOf(file.sha256, model);
}

QString WhisperModelManager::ensure(const WhisperModelFile &file, const WhisperDownloader::Progress &progress,
                                    const CancelToken &cancel) const
{
    const QString destination = location(file);
    if (isInstalled(file))
        return destination;
    if (!QDir().mkpath(m_modelsDirectory))
        throw FileSystemError(QStringLiteral("create models folder"), m_modelsDirectory,
                              QStringLiteral("the folder could not be made"));

    // A folder only this user can enter, removed with everything in it however this call ends.
    const QTemporaryDir downloads(QDir(QDir::tempPath()).filePath(QStringLiteral("pellovane-model-XXXXXX")));
    if (!downloads.isValid())
        throw FileSystemError(QStringLiteral("create download folder"), QDir::tempPath(), downloads.errorString());
    const QString downloaded = downloads.filePath(
        QStringLiteral("pellovane-model-%1.bin").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));

    m_downloader.download(file.downloadURL, file.byteSize, downloaded, progress, cancel);
    // No fraction from here on, as hashing reports no progress of its own.
    if (progress)
        progress(std::nullopt);
    const QString digest = sha256(downloaded, cancel);
    if (digest != file.sha256)
        throw ToolError(QStringLiteral("The speech model didn't download correctly. Please try again."),
                        QStringLiteral("SHA-256 %1, expected %2").arg(digest, file.sha256));
    // The last place a cancel is heeded; from here the replacement runs to its end or to an error.
    cancel.throwIfCancelled();

    // The record goes first, so an interrupted replacement leaves a model that counts as not installed.
    const QString recordPath = recordLocation(file);
    if (QFileInfo::exists(recordPath) && !QFile::remove(recordPath))
        throw FileSystemError(QStringLiteral("remove model record"), recordPath, QStringLiteral("cannot remove"));
    // QFile::rename does not overwrite, so the old model has to go first.
    QFile old(destination);
    if (old.exists() && !old.remove())
        throw FileSystemError(QStringLiteral("remove old model"), destination, old.errorString());
    // When the temporary folder is on another file system, rename() falls back to copying the file
    // and removing the source.
    QFile fresh(downloaded);
    if (!fresh.rename(destination))
        throw FileSystemError(QStringLiteral("install model"), destination, fresh.errorString());

    // Written after the move, because it records the size and time of the file in its final place.
    // If this fails, the model stays but counts as not installed.
    QSaveFile record(recordPath);
    if (!record.open(QIODevice::WriteOnly)
        || record.write(QJsonDocument(recordOf(digest, QFileInfo(destination))).toJson()) < 0 || !record.commit())
        throw FileSystemError(QStringLiteral("write model record"), recordPath, record.errorString());
    return destination;
}

QString WhisperModelManager::sha256(const QString &path, const CancelToken &cancel)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileSystemError(QStringLiteral("read model"), path, file.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (;;) {
        cancel.throwIfCancelled();
        const QByteArray chunk = file.read(kDigestChunk);
        // An empty chunk means either the end or a failure, so the error is tested first;
        // otherwise a partly read file would yield a digest.
        if (file.error() != QFileDevice::NoError)
            throw FileSystemError(QStringLiteral("read model"), path, file.errorString());
        if (chunk.isEmpty())
            break;
        hash.addData(chunk);
    }
    return QString::fromLatin1(hash.result().toHex());
}
