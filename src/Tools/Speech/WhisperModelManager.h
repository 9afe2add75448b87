#pragma once

#include "Tools/Speech/WhisperDownloader.h"
#include "Tools/Speech/WhisperModel.h"

#include <QString>

class CancelToken;

/// The per-user folder of speech models: whether a model is installed, and installing it on first use by
/// downloading and verifying it. A model counts as installed only when it was verified here and has not changed
/// since: its digest, size and modification time are recorded beside it ("<file>.verified") after the digest
/// test, so the check costs two file lookups and no read of the model. A plain value; any thread. Two calls
/// installing the same model at once each download it; the last move wins, both files being the same.
class WhisperModelManager {
public:
    /// `defaultModelsDirectory()` and the default downloader.
    WhisperModelManager();
    WhisperModelManager(QString modelsDirectory, WhisperDownloader downloader);

    /// "Pellovane/Models" in the user's data folder (~/.local/share/Pellovane/Models).
    static QString defaultModelsDirectory();

    const QString &modelsDirectory() const { return m_modelsDirectory; }
    /// Where `file` is installed.
    QString location(const WhisperModelFile &file) const;

    /// True when the model is present with its exact size and its record says it was verified with the
    /// expected digest at its present size and modification time. Never throws.
    bool isInstalled(const WhisperModelFile &file) const;

    /// Returns the installed model's path, downloading, verifying and installing it first when it is not
    /// installed. `progress` gets the download fractions (or none when the server gives no size), then none
    /// while the digest is computed; nothing is reported for a model already installed. The download goes to a
    /// private temporary folder that is removed on every way out; a failed, cancelled or refused download
    /// leaves the models folder as it was.
    ///
    /// Throws what WhisperDownloader::download throws, ToolError "The speech model didn't download
    /// correctly. Please try again." when the digest differs, FileSystemError when the folder, the old file,
    /// the move or the record fails, and Cancelled when `cancel` fires.
    QString ensure(const WhisperModelFile &file, const WhisperDownloader::Progress &progress,
                   const CancelToken &cancel) const;

    /// Lowercase hexadecimal SHA-256 of the file at `path`, read 1 MiB at a time. Throws FileSystemError when
    /// it cannot be read and Cancelled when `cancel` fires between chunks.
    static QString sha256(const QString &path, const CancelToken &cancel);

private:
    QString recordLocation(const WhisperModelFile &file) const;

    QString m_modelsDirectory;
    WhisperDownloader m_downloader;
};
