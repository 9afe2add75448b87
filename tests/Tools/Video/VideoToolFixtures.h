#pragma once

// Clips and readings shared by the video editing tool tests of this folder.

#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"
#include "Support/Measurements.h"
#include "Support/MediaFixtures.h"
#include "Support/MediaReadings.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

namespace VideoToolFixtures {

/// A clip of one colour (made by the shared media fixtures).
using MediaFixtures::solidClip;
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

/// Readings of a written file, decoded with the media layer: the picture at `seconds` (RGBA) and the first
/// audio track as mono 44.1 kHz samples.
using MediaReadings::decodedFrame;
using MediaReadings::decodedSound;

/// Root mean square and rising-zero-crossing frequency of samples at 44.1 kHz between two times.
using Measurements::dominantFrequency;
using Measurements::rms;

/// Whether the pixel at (x, y) is within `tolerance` of `color` in each channel.
bool near(const QImage &image, int x, int y, QColor color, int tolerance = 40);

} // namespace VideoToolFixtures
