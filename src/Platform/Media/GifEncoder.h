#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class CancelToken;

/// Writes an animated GIF that loops forever from the first video track of a file: the picture showing at
/// each frame time, tone-mapped from HDR to SDR, drawn upright and scaled with a Lanczos filter to the GIF's
/// size, given a palette of its own and dithered onto it (FFmpeg's palettegen, paletteuse and GIF encoder).
/// Frame delays are whole hundredths of a second, rounded on the running time so that the GIF lasts as long
/// as its frames span.
///
/// One GIF per object, one thread at a time (any worker thread); move it, don't share it. A GIF that is not
/// finished is not kept: when the object goes away first (a failure, a cancel), a file it created is removed
/// and a file it was given is emptied again.
class GifEncoder {
public:
    enum class Target {
        newFile,           ///< made by the encoder; a file already there is never replaced
        existingEmptyFile, ///< made by the caller (a private temporary file): written in place, mode kept
    };

    /// Creates the GIF at `path` for pictures of `size` (upright; each side at least 2) at `fps` frames per
    /// second (above 0) and writes its header. Throws MediaError (stage write) when it cannot be created: a
    /// file already there (`newFile`), no regular file there (`existingEmptyFile`), or the system's failure.
    GifEncoder(const QString &path, QSize size, double fps, Target target = Target::newFile);
    GifEncoder(GifEncoder &&) noexcept;
    GifEncoder &operator=(GifEncoder &&) noexcept;
    ~GifEncoder();

    /// Appends the pictures of `sourcePath`'s first video track at the times `startSeconds` (0 when negative)
    /// + i ÷ fps for i from 0 to `count` − 1, once per GIF: at each, the frame showing then (the last whose
    /// time is at or before it; the track's last frame past its end). The track is decoded once from the key
    /// frame before the start, not sought per frame. When decoding fails part-way, the frames after that are
    /// left out and the failure is logged. `progress` (may be empty) gets (i + 1) ÷ `count` after each frame.
    /// Returns how many frames were appended (0 when the track gave none).
    /// Throws MediaError: stage open or read when the source cannot be opened or has no video track; stage
    /// filter or write when a picture cannot be converted, encoded or written. Cancelled when `cancel` fires.
    int appendFrames(const QString &sourcePath, double startSeconds, int count,
                     const std::function<void(double)> &progress, const CancelToken &cancel);

    /// Encodes what is still pending, writes the trailer and closes the file, which stays from then on.
    /// Throws MediaError (stage filter or write); then the file goes as for any unfinished GIF.
    void finish();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
