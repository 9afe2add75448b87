#pragma once

#include "Platform/Media/MediaSample.h"
#include "Platform/Media/MediaTrack.h"

#include <QList>
#include <QString>

#include <memory>

class CancelToken;

/// The HDR-to-SDR chain: HLG and PQ pictures converted to Rec. 709 (BT.709 primaries, transfer and matrix,
/// limited range) through libavfilter's zscale (linearise, convert primaries) and tonemap (Hable curve).
/// Usable by any pipeline: readers apply it with `VideoSettings::toneMapToRec709`; a writer or compositor can
/// run frames through a `ToneMapper` of its own.
namespace ToneMap {

/// The libavfilter graph text of the chain from a picture with `source` tags to `outputFormat` Rec. 709,
/// e.g. "zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,
/// zscale=t=bt709:m=bt709:r=tv,format=yuv420p". Pure.
QString filterChain(const ColorTags &source, PixelFormat outputFormat);

/// The tags every tone-mapped picture carries.
ColorTags rec709();

} // namespace ToneMap

/// Runs pictures through the tone-map chain. Configured from the first frame it is given (size, format);
/// a frame of another size or format rebuilds the chain. One thread at a time; move, don't share.
class ToneMapper {
public:
    /// `source`: the tags of the frames to come (from `MediaTrack::color`); frames carrying their own tags
    /// use those. Throws MediaError (stage filter) when the chain cannot be built.
    ToneMapper(const ColorTags &source, PixelFormat outputFormat);
    ToneMapper(ToneMapper &&) noexcept;
    ToneMapper &operator=(ToneMapper &&) noexcept;
    ~ToneMapper();

    /// The Rec. 709 frame for `frame`, same time and size. Throws MediaError (stage filter).
    VideoFrame process(const VideoFrame &frame);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
