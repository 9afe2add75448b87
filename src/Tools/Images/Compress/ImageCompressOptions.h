#pragma once

#include "Tools/Images/ImageFormat.h"
#include "Tools/Video/Compress/CompressMath.h"

#include <QtGlobal>

/// The user's choice for one image compress run.
struct ImageCompressOptions {
    ImageFormat format = ImageFormat::jpeg;
    /// The size to aim for, in kilobytes of 1000 bytes.
    double targetKB = 500.0;
    /// Leave every location (EXIF GPS and XMP GPS) out of the output.
    bool stripGPS = false;

    /// `targetKB` × 1000 with the fraction dropped, limited to the range of qint64 (not a number gives 0).
    qint64 targetBytes() const { return CompressMath::truncated(targetKB * 1000.0); }

    bool operator==(const ImageCompressOptions &) const = default;
};
