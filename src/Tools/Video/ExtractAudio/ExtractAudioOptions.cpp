/*
 * Describes the three audio formats and predicts how many bytes a second of sound takes. M4A and
 * WAV have fixed rates, while MP3 depends on the preset, so the options' own estimate asks
 * Mp3Presets for it and uses the per-format figures for the rest.
 */
#include "Tools/Video/ExtractAudio/ExtractAudioOptions.h"

#include "Tools/Shared/StringValues.h"

namespace ExtractAudioFormats {

QList<ExtractAudioFormat> all()
{
    return {ExtractAudioFormat::m4a, ExtractAudioFormat::mp3, ExtractAudioFormat::wav};
}

QString toString(ExtractAudioFormat format)
{
    switch (format) {
    case ExtractAudioFormat::m4a:
        return QStringLiteral("m4a");
    case ExtractAudioFormat::mp3:
        return QStringLiteral("mp3");
    case ExtractAudioFormat::wav:
        return QStringLiteral("wav");
    }
    return {};
}

std::optional<ExtractAudioFormat> fromString(const QString &value)
{
    return fromStringValue<ExtractAudioFormat>(all(), value, [](ExtractAudioFormat candidate) { return toString(candidate); });
}

// Ids double as file extensions, and title is their upper-case form, so a change in toString
// reaches all three.
QString fileExtension(ExtractAudioFormat format)
{
    return toString(format);
}

QString title(ExtractAudioFormat format)
{
    return toString(format).toUpper();
}

QString caption(ExtractAudioFormat format)
{
    switch (format) {
    case ExtractAudioFormat::m4a:
        return QStringLiteral("Small and plays everywhere. Copied without re-encoding when the sound is already AAC.");
    case ExtractAudioFormat::mp3:
        return QStringLiteral("The universal format. Plays on anything, encoded on your computer with LAME.");
    case ExtractAudioFormat::wav:
        return QStringLiteral("Uncompressed — bigger, but lossless for editing.");
    }
    return {};
}

bool usesMp3Preset(ExtractAudioFormat format)
{
    return format == ExtractAudioFormat::mp3;
}

// With no preset to go by, MP3 is estimated at vbrHigh.
// ExtractAudioOptions::estimatedBytesPerSecond uses the chosen preset instead and does not reach
// that case.
double estimatedBytesPerSecond(ExtractAudioFormat format)
{
    switch (format) {
    case ExtractAudioFormat::m4a:
        return 20'000;
    case ExtractAudioFormat::wav:
        return 176'400;
    case ExtractAudioFormat::mp3:
        break;
    }
    return Mp3Presets::estimatedBytesPerSecond(Mp3Preset::vbrHigh);
}

} // namespace ExtractAudioFormats

// For WAV this gives 176,400, so ExtractAudioJob estimates 10 seconds at 1,764,000 bytes.
double ExtractAudioOptions::estimatedBytesPerSecond() const
{
    return ExtractAudioFormats::usesMp3Preset(format) ? Mp3Presets::estimatedBytesPerSecond(mp3Preset)
                                                      : ExtractAudioFormats::estimatedBytesPerSecond(format);
}
