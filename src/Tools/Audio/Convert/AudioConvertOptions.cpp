/*
 * Describes the audio converter's output formats: stored string, extension, labels and estimated
 * data rate. Parsing searches all() by the toString value, so a new format must be added to that
 * list as well as to the switches to be recognised.
 */
#include "Tools/Audio/Convert/AudioConvertOptions.h"

#include "Tools/Shared/StringValues.h"

namespace AudioConvertFormats {

QList<AudioConvertFormat> all()
{
    return {AudioConvertFormat::m4a, AudioConvertFormat::mp3, AudioConvertFormat::wav, AudioConvertFormat::aiff};
}

QString toString(AudioConvertFormat format)
{
    // With no default label, compilers can warn about an enumerator left out; the return after the
    // switch serves only values outside the enumeration.
    switch (format) {
    case AudioConvertFormat::m4a: return QStringLiteral("m4a");
    case AudioConvertFormat::mp3: return QStringLiteral("mp3");
    case AudioConvertFormat::wav: return QStringLiteral("wav");
    case AudioConvertFormat::aiff: return QStringLiteral("aiff");
    }
    return {};
}

std::optional<AudioConvertFormat> fromString(const QString &value)
{
    return fromStringValue<AudioConvertFormat>(all(), value, [](AudioConvertFormat candidate) { return toString(candidate); });
}

QString fileExtension(AudioConvertFormat format)
{
    // Changing a string in toString changes the extension and the stored value together.
    return toString(format);
}

QString title(AudioConvertFormat format)
{
    switch (format) {
    case AudioConvertFormat::m4a: return QStringLiteral("M4A");
    case AudioConvertFormat::mp3: return QStringLiteral("MP3");
    case AudioConvertFormat::wav: return QStringLiteral("WAV");
    case AudioConvertFormat::aiff: return QStringLiteral("AIFF");
    }
    return {};
}

QString caption(AudioConvertFormat format)
{
    switch (format) {
    case AudioConvertFormat::m4a:
        return QStringLiteral("Small and plays everywhere. Copied without re-encoding when the audio is already AAC.");
    case AudioConvertFormat::mp3:
        return QStringLiteral("The universal format. Plays on anything, encoded on your computer with LAME.");
    case AudioConvertFormat::wav:
        return QStringLiteral("Uncompressed PCM \u2014 bigger, but lossless. Widely supported for editing.");
    case AudioConvertFormat::aiff:
        return QStringLiteral("Uncompressed PCM in the AIFF container \u2014 lossless, for editing on a computer.");
    }
    return {};
}

double estimatedBytesPerSecond(AudioConvertFormat format)
{
    // The MP3 figure is 192,000 bits / 8 = 24,000 bytes. PCM is 44,100 samples × 2 channels × 2
    // bytes = 176,400, so a 60-second WAV is estimated at 10,584,000 bytes.
    switch (format) {
    case AudioConvertFormat::m4a: return 20'000;
    case AudioConvertFormat::mp3: return 24'000;
    case AudioConvertFormat::wav:
    case AudioConvertFormat::aiff: return 176'400;
    }
    return 0;
}

bool usesMp3Preset(AudioConvertFormat format)
{
    return format == AudioConvertFormat::mp3;
}

} // namespace AudioConvertFormats
