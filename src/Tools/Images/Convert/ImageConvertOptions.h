#pragma once

#include "Tools/Images/ImageFormat.h"

/// The user's choice for one image convert run.
struct ImageConvertOptions {
    ImageFormat format = ImageFormat::jpeg;
    /// Encoder quality, 0 to 1 (ignored for PNG).
    double quality = 0.85;
    /// Leave every location out of the output (JPEG and HEIC; PNG and WebP never carry metadata).
    bool stripGPS = false;

    bool operator==(const ImageConvertOptions &) const = default;
};
