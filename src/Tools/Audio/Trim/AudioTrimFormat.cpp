/*
 * Maps the two trim formats to their stored names, file extensions and picker texts, with empty
 * results for values outside the enum.
 */
#include "Tools/Audio/Trim/AudioTrimFormat.h"

#include "Tools/Shared/StringValues.h"

namespace AudioTrimFormats {

QList<AudioTrimFormat> all()
{
    // `fromString` looks only through this list, so a new format has to be added here to be
    // recognised.
    return {AudioTrimFormat::m4a, AudioTrimFormat::mp3};
}

QString toString(AudioTrimFormat format)
{
    switch (format) {
    case AudioTrimFormat::m4a: return QStringLiteral("m4a");
    case AudioTrimFormat::mp3: return QStringLiteral("mp3");
    }
    return {};
}

std::optional<AudioTrimFormat> fromString(const QString &value)
{
    return fromStringValue<AudioTrimFormat>(all(), value, [](AudioTrimFormat candidate) { return toString(candidate); });
}

QString fileExtension(AudioTrimFormat format)
{
    // The stored name doubles as the extension, so changing a string in `toString` also renames
    // the files saved and stops older stored values from being recognised.
    return toString(format);
}

QString title(AudioTrimFormat format)
{
    switch (format) {
    case AudioTrimFormat::m4a: return QStringLiteral("M4A");
    case AudioTrimFormat::mp3: return QStringLiteral("MP3");
    }
    return {};
}

QString caption(AudioTrimFormat format)
{
    switch (format) {
    case AudioTrimFormat::m4a:
        return QStringLiteral("AAC in an M4A container. Already-AAC audio is copied without re-encoding.");
    case AudioTrimFormat::mp3: return QStringLiteral("The universal format. Encoded on your computer with LAME.");
    }
    return {};
}

bool usesMp3Preset(AudioTrimFormat format)
{
    return format == AudioTrimFormat::mp3;
}

} // namespace AudioTrimFormats
