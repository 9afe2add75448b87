/*
 * Sets up a clip to use its whole file and works out which part of the audio is really used.
 */
#include "Tools/Video/ReplaceAudio/AudioClip.h"

#include <algorithm>

AudioClip::AudioClip(QUuid id, QUuid audioID, QUrl url, QString name, double sourceDuration)
    : id(id), audioID(audioID), url(std::move(url)), name(std::move(name)), sourceDuration(sourceDuration),
      trimEnd(sourceDuration)
{
}

double AudioClip::clipDuration() const
{
    return std::max(0.0, trimEnd - trimStart);
}

std::pair<double, double> AudioClip::effectiveTrim(double audioDuration) const
{
    const double length = std::max(0.0, audioDuration);
    const double start = std::min(std::max(0.0, trimStart), length);
    // With trims 5 and 20 on 12 s of audio the result is 5 to 12. A start of 15 is limited to 12,
    // which gives an empty part.
    const double end = trimEnd > start && trimEnd <= length ? trimEnd : length;
    return {start, end};
}
