#pragma once

// Clips and readings shared by the video editing tool tests of this folder.

#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace VideoToolFixtures {

/// A 1 s clip of one colour at 25 fps, `size` like "160x120"; with `audioFrequency` above 0 it has an AAC
/// tone of that frequency.
QString solidClip(const QString &color, const QString &size = QStringLiteral("160x120"), int audioFrequency = 0,
                  double seconds = 1.0);
/// A 1 s, 160×120 clip whose left half is red and right half blue.
QString halvesClip();
/// `source` copied with a display matrix of a quarter turn (shown with its sides exchanged).
QString rotatedCopy(const QString &source, const QString &name);
/// A WAV tone of `frequency` Hz lasting `seconds`, 44.1 kHz mono.
QString toneWav(int frequency, double seconds);

/// The composition's rendered frame at `seconds` (reads the sources through ComposedVideoSource).
QImage renderedFrame(const Composition &composition, const VideoComposition &video, double seconds);
/// The first channel of the composition's mixed sound at 44.1 kHz.
std::vector<float> renderedSound(const Composition &composition, const std::optional<AudioMix> &mix,
                                 AudioTimePitchAlgorithm algorithm = AudioTimePitchAlgorithm::spectral);

/// Readings of a written file, decoded with the media layer: the picture at `seconds` (RGBA), the first
/// audio track as mono 44.1 kHz samples, and ffprobe's description of the first stream of a kind.
QImage decodedFrame(const QString &path, double seconds);
std::vector<float> decodedSound(const QString &path);
QJsonObject probeStream(const QString &path, const QString &codecType);

/// Root mean square and rising-zero-crossing frequency of samples at 44.1 kHz between two times.
double rms(const std::vector<float> &samples, double from, double to);
double dominantFrequency(const std::vector<float> &samples, double from, double to);

/// Whether the pixel at (x, y) is within `tolerance` of `color` in each channel.
bool near(const QImage &image, int x, int y, QColor color, int tolerance = 40);

} // namespace VideoToolFixtures
