/*
 * Makes one GIF from a video: it gathers duration and size, has the planner turn them and the
 * options into a plan, and lets the writer carry that out in the staging directory. Values already
 * known from the source item are preferred, and the file is probed only for what they lack. A
 * failed probe does not stop the job, because the planner accepts fallbacks.
 */
#include "Tools/Video/Gif/GifVideoJob.h"

#include "Engine/JobFiles.h"
#include "Platform/Core/Logging.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Tools/Video/Gif/GifPlanner.h"
#include "Tools/Video/Gif/VideoGifWriter.h"

#include <QDir>

#include <optional>

namespace {

/// The video's duration and upright size as far as the file tells; what it cannot tell stays absent.
struct Probe {
    std::optional<double> duration;
    std::optional<QSizeF> displaySize;
};

// Only MediaError is swallowed here; any other exception leaves the function and ends the run.
// Values read before the error are kept.
Probe probe(const QString &path, const CancelToken &cancel)
{
    Probe result;
    try {
        const MediaAsset asset = MediaAsset::open(path, cancel);
        result.duration = asset.durationSeconds();
        if (const std::optional<MediaTrack> track = asset.firstTrack(TrackKind::video);
            track && !track->displaySize.isEmpty()) {
            // An empty size stays absent, so the caller's fallback applies instead of a zero width
            // or height.
            result.displaySize = QSizeF(track->displaySize);
        }
    } catch (const MediaError &error) {
        // The writer says what is wrong with the file; the plan only falls back.
        qCInfo(lcMedia).noquote() << "GIF plan without probe:" << error.what();
    }
    return result;
}

} // namespace

GifVideoJob::GifVideoJob(FileItem source, GifOptions options, QUuid id)
    : BasicJob(std::move(source), JobClass::heavy, id), m_options(options)
{
}

QString GifVideoJob::outputName(const FileItem &source)
{
    return JobFiles::stem(source) + QStringLiteral(".gif");
}

JobOutput GifVideoJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                           const CancelToken &cancel) const
{
    const QString sourcePath = source().url.toLocalFile();
    std::optional<double> duration;
    // A stored duration of 0 or less counts as unknown, so the probe gets a chance to supply it.
    if (source().durationSeconds && *source().durationSeconds > 0)
        duration = source().durationSeconds;
    std::optional<QSizeF> displaySize = source().pixelSize;
    // One missing value is enough to open the file, but the other keeps what the source item said.
    if (!duration || !displaySize) {
        const Probe probed = probe(sourcePath, cancel);
        if (!duration)
            duration = probed.duration;
        if (!displaySize)
            displaySize = probed.displaySize;
    }
    const int base = m_options.baseWidth();
    // Without a size the frames become square at the chosen width, 480 × 480 for the small preset.
    // Without a duration the plan holds a single frame.
    const GifPlan plan = GifPlanner::plan(m_options, duration.value_or(0), displaySize.value_or(QSizeF(base, base)));

    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    VideoGifWriter::write(sourcePath, outputPath, plan, progress, cancel);
    return JobFiles::outputOf(outputPath);
}
