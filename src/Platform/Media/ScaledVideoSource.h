#pragma once

#include "Platform/Media/MediaSample.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MediaTrack.h"

#include <QSize>
#include <QString>
#include <QTransform>

#include <memory>
#include <optional>

class CancelToken;

/// The decoding half of a re-encode, usable alone: the decoded pictures of one video track, tone-mapped to
/// SDR Rec. 709 when asked (HLG and PQ only), turned upright when asked, and scaled to an even size that
/// every 4:2:0 encoder takes.
///
/// Frames keep the track's own timestamps (its time base) and their display duration. One thread at a time
/// (any worker; move it, don't share it). Failures throw MediaError (stage open, read or filter) and Cancelled
/// when `cancel` fires, also while FFmpeg blocks in a read. The file is opened read-only.
class ScaledVideoSource {
public:
    struct Settings {
        PixelFormat pixelFormat = PixelFormat::yuv420p;
        /// HLG and PQ pictures become BT.709 SDR through the shared tone-map chain (ToneMap.h).
        bool toneMapToRec709 = false;
        /// Applies the track's display rotation to the pixels, so that the pictures stand upright and need no
        /// display matrix; otherwise they stay as stored and `displayTransform()` says how to show them.
        bool upright = false;
    };

    /// Reads `track` (a video track of the file at `path`, from MediaAsset). Throws MediaError when the file
    /// cannot be opened, the track is no video or has no decoder.
    ScaledVideoSource(const QString &path, const MediaTrack &track, const Settings &settings,
                      const CancelToken &cancel);
    ScaledVideoSource(ScaledVideoSource &&) noexcept;
    ScaledVideoSource &operator=(ScaledVideoSource &&) noexcept;
    ~ScaledVideoSource();

    /// The size of every frame: the stored size (the displayed one when upright) made even (EvenSize.h).
    QSize outputSize() const;
    /// The colour tags the pictures carry: Rec. 709 when tone-mapped; otherwise the track's own tags when all
    /// three are known, else BT.709 (what untagged video is taken to be).
    ColorTags outputColor() const;
    /// How to show the pictures: the track's display matrix, or the identity when `upright`.
    QTransform displayTransform() const;
    /// Whether the pictures are tone-mapped (the track is HDR and it was asked).
    bool isToneMapped() const;

    /// The next picture, or nothing at the end of the track.
    std::optional<VideoFrame> next();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
