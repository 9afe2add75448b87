#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg).

#include "Platform/Media/Internal/FfmpegHandles.h"

#include <QSize>
#include <QString>

namespace Ffmpeg {

/// Gives every BGRA picture its own 256-colour palette and maps it onto that palette with error-diffusion
/// dithering: palettegen (one palette per picture) and paletteuse (a new palette each time, only the changed
/// rectangle re-mapped), so gradients stay smooth and moving text readable. Pictures go in with pts in
/// hundredths of a second and come out as PAL8 with the same pts. One thread at a time.
/// Throws MediaError (stage filter) with FFmpeg's text; `path` names the GIF in those errors.
class GifPaletteFilter {
public:
    GifPaletteFilter(QSize size, QString path);

    /// The filter chain between the picture source and the sink (also what the benchmark's ffmpeg runs).
    static QString chain();

    /// Feeds one picture (a new reference is taken).
    void push(const AVFrame *frame);
    /// Tells the filter no more pictures come, so the last ones can be pulled.
    void finish();
    /// The next mapped picture, or null when none is ready yet.
    FramePtr pull();

private:
    [[noreturn]] void fail(const QString &operation, int code) const;

    QString m_path;
    FilterGraphPtr m_graph;
    AVFilterContext *m_source = nullptr; // owned by m_graph
    AVFilterContext *m_sink = nullptr;   // owned by m_graph
};

} // namespace Ffmpeg
