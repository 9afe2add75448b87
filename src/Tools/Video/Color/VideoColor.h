#pragma once

#include "Platform/Media/Composition.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaTrack.h"

#include <QString>

#include <optional>

/// HDR handling for the tools that re-render frames: a video track's colour tags and the video composition
/// that renders HLG and PQ sources tone-mapped to SDR Rec. 709. Pure functions; any thread.
namespace VideoColor {

/// A video track's colour tags in FFmpeg's names ("bt2020", "arib-std-b67", "smpte2084", "bt709", …); a tag
/// the track leaves unspecified is absent.
struct Info {
    std::optional<QString> colorPrimaries;
    std::optional<QString> transferFunction;
    std::optional<QString> yCbCrMatrix;

    /// True for the HLG and PQ transfer functions only; the primaries and matrix play no part.
    bool isHDR() const;
    bool operator==(const Info &) const = default;
};

/// The colour tags of `track` (all absent for a track that is not video or carries none).
Info info(const MediaTrack &track);

/// The asset's plain video composition (render size = the first video track's display size, its frame rate,
/// one instruction drawing that track upright over the whole duration) with its output tagged Rec. 709, so
/// that the export tone-maps HLG and PQ frames to SDR. With `maxLongSide` above 0 and smaller than the longer
/// render side, both sides are scaled to fit, rounded, and made even (`evenDimension`), and the picture is
/// scaled with them. Throws MediaError (stage read) when the asset has no video track.
VideoComposition toneMapComposition(const MediaAsset &asset, std::optional<int> maxLongSide = std::nullopt);

/// `natural` fitted so that its longer side is at most `maxLongSide`: unchanged without a limit, with a limit
/// of 0 or less, or when it already fits; otherwise both sides scaled, rounded (halves up) and made even.
QSize renderSize(QSize natural, std::optional<int> maxLongSide);

/// A render side made even (EvenSize::evenDimension): 2 below 3, otherwise rounded down to even (4 → 4, 5 → 4,
/// 3 → 2); a negative side counts by its magnitude.
int evenDimension(int value);

} // namespace VideoColor
