#pragma once

#include <QString>
#include <QStringList>

/// An English sentence spoken by espeak-ng (a US voice at a slow rate) after a stretch of silence, for the
/// speech recogniser's tests. Each file is made once per build into the shared fixture cache; a file that
/// cannot be made adds a test failure and gives an empty path. Treat the files as read-only. Any thread.
namespace SpokenSentence {

/// The words spoken, lower case, in order.
QStringList words();
/// Seconds of silence before the first word in every file below; a second of silence follows the last.
double leadingSilence();

/// The sentence in an MP4 with a small grey picture and 48 kHz stereo AAC sound.
QString videoClip();
/// The sentence as headerless 16 kHz mono 16-bit little-endian samples.
QString raw16k();

/// The share of `words()` that `heard` holds in the same order (their longest common subsequence over the
/// number of words), compared without case.
double shareHeard(const QStringList &heard);

} // namespace SpokenSentence
