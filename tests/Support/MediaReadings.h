#pragma once

#include <QImage>
#include <QString>

#include <vector>

/// Readings of a written media file through our own media layer, for comparing what a test produced.
/// Any thread; failures of the media layer propagate as its exceptions.
namespace MediaReadings {

/// The picture of the first video track at `seconds`, as RGBA; a null image when there is none.
QImage decodedFrame(const QString &path, double seconds);

/// The first audio track as mono 44.1 kHz samples; empty when there is none.
std::vector<float> decodedSound(const QString &path);

} // namespace MediaReadings
