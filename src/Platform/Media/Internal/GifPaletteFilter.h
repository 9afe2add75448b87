#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg).

#include "Platform/Media/Internal/FfmpegHandles.h"
#include "Platform/Media/Internal/VideoFilterPipeline.h"

#include <QString>

namespace Ffmpeg {

/// Gives every BGRA picture its own 256-colour palette and maps it onto that palette with error-diffusion
/// dithering: palettegen (one palette per picture) and paletteuse (a new palette each time, only the changed
/// rectangle re-mapped), so gradients stay smooth and moving text readable. Pictures go in with pts in
/// hundredths of a second and come out as PAL8 with the same pts. One thread at a time.
/// Throws MediaError (stage filter) with FFmpeg's text; `path` names the GIF in those errors.
class GifPaletteFilter {
public:
    explicit GifPaletteFilter(QString path);

    /// The filter chain between the picture source and the sink (also what the benchmark's ffmpeg runs).
    static QString chain();

    /// Feeds one picture (a new reference is taken).
    void push(const AVFrame *frame) { m_pipeline.push(frame, AVRational{1, 100}); }
    /// Tells the filter no more pictures come, so the last ones can be pulled.
    void finish() { m_pipeline.finish(); }
    /// The next mapped picture, or null when none is ready yet.
    FramePtr pull() { return m_pipeline.pull(); }

private:
    VideoFilterPipeline m_pipeline;
};

} // namespace Ffmpeg
