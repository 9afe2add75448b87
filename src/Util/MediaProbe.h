#pragma once

#include "Platform/Core/CancelToken.h"

#include <QSizeF>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

struct MediaTrack;

/// The facts an audio or video file's row shows: duration, display size and codec of the first video track.
/// Stateless; never throws: why a file gave nothing is logged.
namespace MediaProbe {

struct Info {
    /// Seconds; NaN when the file gives no duration (a raw stream).
    double duration = 0;
    /// The first video track's size after its rotation (sides exchanged for 90° and 270°); absent without a
    /// video track.
    std::optional<QSizeF> pixelSize;
    /// "H.264", "HEVC", "ProRes", "MPEG-4" or "Video"; absent without a video track.
    std::optional<QString> codec;

    bool operator==(const Info &) const = default;
};

/// Probes the file at `url`. Nothing when it cannot be opened as media (missing, empty, truncated, not
/// media; the reason is logged) or when `cancel` fires (also while a read blocks); an audio-only file gives
/// its duration alone. Blocking: run it on a worker thread.
std::optional<Info> probe(const QUrl &url, const CancelToken &cancel = CancelToken::none());

/// The short codec name of a video track: by its four-character tag ('avc1' "H.264"; 'hvc1', 'muxa'
/// "HEVC"; 'ap4h', 'apcn' "ProRes"; 'mp4v' "MPEG-4"; any other tag "Video", so 'hev1' is "Video"), and
/// for containers that store no tag, by the codec itself with the same names.
QString codecName(const MediaTrack &track);

} // namespace MediaProbe
