#pragma once

#include <QList>
#include <QString>

#include <optional>

/// The two files the audio trim tool saves. Stable string values, also the id and the file extension.
enum class AudioTrimFormat { m4a, mp3 };

namespace AudioTrimFormats {

/// Every format, in the order the picker shows them.
QList<AudioTrimFormat> all();

/// "m4a" or "mp3": the string value, the id and the extension without its dot.
QString toString(AudioTrimFormat format);
/// The format named by `value`; nothing for any other string.
std::optional<AudioTrimFormat> fromString(const QString &value);
QString fileExtension(AudioTrimFormat format);

QString title(AudioTrimFormat format);
QString caption(AudioTrimFormat format);
/// Whether the screens offer the MP3 quality choice.
bool usesMp3Preset(AudioTrimFormat format);

} // namespace AudioTrimFormats
