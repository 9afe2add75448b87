#pragma once

#include "Platform/Media/MediaAsset.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class CancelToken;

/// Upright pictures of a file's first video track at chosen times (thumbnails, posters, previews): the
/// track's rotation is applied and non-square pixels are stretched to the display aspect.
/// One thread at a time (any worker thread); move it, don't share it. The file is never changed.
class ImageGenerator {
public:
    /// How close to the asked time a picture must be.
    enum class Accuracy {
        exact,   ///< the picture showing at the time asked (decodes forward from the key frame before it)
        keyFrame ///< the key frame at or before the time asked: the first picture after the backward seek,
                 ///< far cheaper when many pictures are wanted (film strips)
    };

    /// Opens `path` for pictures. Throws MediaError when it cannot be opened or has no video track, Cancelled
    /// when `cancel` fires (also later, inside `imageAt`).
    ImageGenerator(const QString &path, const CancelToken &cancel);
    ImageGenerator(ImageGenerator &&) noexcept;
    ImageGenerator &operator=(ImageGenerator &&) noexcept;
    ~ImageGenerator();

    const MediaAsset &asset() const;

    /// Pictures fit inside this box (aspect kept, never enlarged); an empty size keeps the display size.
    void setMaximumSize(QSize size);

    /// `exact` unless set.
    void setAccuracy(Accuracy accuracy);

    /// The picture showing at `seconds` (or, with `Accuracy::keyFrame`, the key frame at or before it) (the last one when `seconds` lies past the end), in RGBA.
    /// Exact pictures asked for in time order decode on from the one before while that is cheaper than a
    /// seek (times a few key-frame intervals apart at most), so a series costs about one decode of its span.
    /// Throws MediaError when decoding fails or the track gives no picture at all, Cancelled.
    QImage imageAt(double seconds);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
