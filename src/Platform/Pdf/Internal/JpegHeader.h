#pragma once

#include <QByteArray>

#include <optional>

/// What a JPEG file's frame header says, read without decoding anything.
struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;
    /// Bits per sample.
    int precision = 0;
    /// The start-of-frame marker's code: 0xC0 baseline, 0xC1 extended sequential, 0xC2 progressive, others
    /// lossless, hierarchical or arithmetic-coded.
    int frameMarker = 0;
};

/// Walks the marker segments of `bytes` up to the first scan. Nothing when the bytes do not start like a
/// JPEG, a segment runs past the end, or no frame header and scan follow (a file cut before its scan data
/// holds no picture).
std::optional<JpegHeader> readJpegHeader(const QByteArray &bytes);
