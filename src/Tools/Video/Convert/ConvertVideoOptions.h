#pragma once

#include "Tools/Video/Convert/ConvertCodec.h"
#include "Tools/Video/Convert/ConvertContainer.h"
#include "Tools/Video/Convert/ConvertQuality.h"

/// The settings of one convert batch. Plain value; equality compares every field.
struct ConvertVideoOptions {
    ConvertCodec codec = ConvertCodec::h264;
    /// The chosen container; a codec that requires MOV overrides it (`effectiveContainer`).
    ConvertContainer container = ConvertContainer::mp4;
    /// The bitrate factor for H.264 and HEVC; the other codecs ignore it.
    ConvertQuality quality = ConvertQuality::balanced;
    /// Carry the sound over (copied when rewrapping, AAC when re-encoding); off drops it.
    bool keepAudio = true;
    /// Keep an HDR source's dynamic range when the codec can; otherwise HDR is tone-mapped to Rec. 709.
    bool keepHDR = true;

    /// The container the file really gets: MOV for a codec that requires it, else `container`.
    ConvertContainer effectiveContainer() const;
    /// Whether an HDR source stays HDR: always when rewrapping, else `keepHDR` with a codec that carries HDR.
    bool preservesHDR() const;

    bool operator==(const ConvertVideoOptions &) const = default;
};
