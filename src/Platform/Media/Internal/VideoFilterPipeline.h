#pragma once

// A libavfilter graph for pictures: buffer source → `chain` → buffer sink, built from the first frame and
// rebuilt when the picture size or format changes. Internal to Platform/Media (include from .cpp only).

#include "Platform/Media/Internal/FfmpegHandles.h"

#include <QString>

namespace Ffmpeg {

class VideoFilterPipeline {
public:
    /// `chain`: libavfilter graph text between source and sink, e.g. "scale=320:240,format=rgba".
    /// `path` names the file in error messages.
    VideoFilterPipeline(QString chain, QString path);

    /// Feeds `frame` (a new reference is taken; the caller keeps its frame) with timestamps in `timeBase`.
    /// Throws MediaError (stage filter).
    void push(const AVFrame *frame, AVRational timeBase);
    /// Marks the end of input so that buffered pictures come out.
    void finish();
    /// The next filtered picture, or null when none is ready. Throws MediaError (stage filter).
    FramePtr pull();

private:
    void configure(const AVFrame *frame, AVRational timeBase);

    QString m_chain;
    QString m_path;
    FilterGraphPtr m_graph;
    AVFilterContext *m_source = nullptr; // owned by m_graph
    AVFilterContext *m_sink = nullptr;   // owned by m_graph
    int m_width = 0, m_height = 0, m_format = -1;
    bool m_finished = false;
};

} // namespace Ffmpeg
