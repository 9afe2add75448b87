#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class QSettings;

/// One published model file of the whisper program: where it comes from and what it must be.
struct WhisperModelFile {
    /// The file's name, in the repository and in the models folder ("ggml-base.bin").
    QString filename;
    /// The exact size of the published file.
    qint64 byteSize = 0;
    /// Its SHA-256 digest, 64 lowercase hexadecimal characters.
    QString sha256;
    QUrl downloadURL;

    bool operator==(const WhisperModelFile &) const = default;
};

/// The speech models the user can choose, stored by string value in the "WhisperModel" setting.
enum class WhisperModel {
    base,  ///< "base": fast, good for most clips
    small, ///< "small": slower, more accurate
};

/// Every model, in the order the settings show them.
const QList<WhisperModel> &allWhisperModels();
QString toString(WhisperModel model);
/// "Base", "Small".
QString displayName(WhisperModel model);
/// The line the settings show under the model: "Multilingual, ~148 MB. Fast, good for most clips."
QString detail(WhisperModel model);
/// The model's file, from the public model repository (NetworkPolicy::whisperModelURL).
WhisperModelFile modelFile(WhisperModel model);

/// The model named by the "WhisperModel" setting: `small` only for exactly "small", `base` otherwise.
WhisperModel currentWhisperModel(const QSettings &settings);
