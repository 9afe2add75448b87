#pragma once

#include "Tools/Audio/Mp3/Mp3Preset.h"

#include <QList>
#include <QString>

#include <optional>

/// The extract-audio tool's output formats; stable string values "m4a", "mp3", "wav" (also the extensions).
enum class ExtractAudioFormat { m4a, mp3, wav };

namespace ExtractAudioFormats {

QList<ExtractAudioFormat> all();
QString toString(ExtractAudioFormat format);
std::optional<ExtractAudioFormat> fromString(const QString &value);
QString fileExtension(ExtractAudioFormat format);
QString title(ExtractAudioFormat format);
QString caption(ExtractAudioFormat format);
/// True for MP3 only: its quality (and estimate) comes from the MP3 preset.
bool usesMp3Preset(ExtractAudioFormat format);
/// Expected output bytes per second of audio for M4A (20,000) and WAV (176,400); MP3 uses its preset's.
double estimatedBytesPerSecond(ExtractAudioFormat format);

} // namespace ExtractAudioFormats

/// The extract-audio tool's settings, owned by its model; a plain value.
struct ExtractAudioOptions {
    ExtractAudioFormat format = ExtractAudioFormat::m4a;
    /// Used only with MP3; kept unchanged otherwise.
    Mp3Preset mp3Preset = Mp3Preset::vbrHigh;

    /// Bytes per second of the output these options make.
    double estimatedBytesPerSecond() const;

    bool operator==(const ExtractAudioOptions &) const = default;
};
