#pragma once

#include "Tools/Audio/Mp3/Mp3Preset.h"

#include <QList>
#include <QString>

#include <optional>

/// The four files the audio convert tool writes. Stable string values, also the id and the file extension.
enum class AudioConvertFormat { m4a, mp3, wav, aiff };

namespace AudioConvertFormats {

/// Every format, in the order the picker shows them.
QList<AudioConvertFormat> all();

/// "m4a", "mp3", "wav" or "aiff": the string value, the id and the extension without its dot.
QString toString(AudioConvertFormat format);
/// The format named by `value`; nothing for any other string.
std::optional<AudioConvertFormat> fromString(const QString &value);
QString fileExtension(AudioConvertFormat format);

QString title(AudioConvertFormat format);
QString caption(AudioConvertFormat format);
/// Bytes per second of output, only for the size shown before a run (MP3 is fixed at 192 kbit/s whatever the
/// preset; PCM is 44.1 kHz stereo 16-bit).
double estimatedBytesPerSecond(AudioConvertFormat format);
/// Whether the screens offer the MP3 quality choice.
bool usesMp3Preset(AudioConvertFormat format);

} // namespace AudioConvertFormats

/// The user's choice for one audio convert run. `mp3Preset` matters only when `format` is MP3.
struct AudioConvertOptions {
    AudioConvertFormat format = AudioConvertFormat::m4a;
    Mp3Preset mp3Preset = Mp3Preset::vbrHigh;

    bool operator==(const AudioConvertOptions &) const = default;
};
