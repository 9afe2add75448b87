/*
 * Measures every source first and merges afterwards, because the canvas and the frame rate depend
 * on all clips together. One pass over the sources collects display sizes, paths and the highest
 * frame rate; MergeCanvases turns the sizes into a canvas, and VideoMerger, which opens each file
 * again, builds and exports the movie.
 */
#include "Tools/Video/Merge/MergeVideoJob.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Media/Composition.h"
#include "Tools/Shared/SourceMedia.h"
#include "Tools/Video/Merge/VideoMerger.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// The base class needs a source item even when the list is empty. Such a job can be constructed,
// but run refuses it before the item's path is used.
FileItem placeholder()
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/")), FileKind::video, 0);
}

} // namespace

// The base class is initialised before the members, so the first source is read before the list is
// moved from.
MergeVideoJob::MergeVideoJob(QList<FileItem> sources, MergeOptions options, QUuid id)
    : BasicJob(sources.isEmpty() ? placeholder() : sources.first(), JobClass::heavy, id),
      m_sources(std::move(sources)), m_options(options)
{
}

JobOutput MergeVideoJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                             const CancelToken &cancel) const
{
    if (m_sources.size() < 2)
        throw ToolError(QStringLiteral("Add at least two videos to merge."));
    // The starting value is also the floor: clips at 24 and 25 give 30, clips at 24 and 50 give
    // 50. The merger limits the result to 60.
    double frameRate = 30;
    QList<QSizeF> displaySizes;
    QStringList paths;
    for (const FileItem &source : m_sources) {
        cancel.throwIfCancelled();
        const QString path = source.url.toLocalFile();
        const SourceMedia::Video clip = SourceMedia::openVideo(
            path, QStringLiteral("\u201C%1\u201D has no video to merge.").arg(source.url.fileName()),
            SourceMedia::unreadableVideo(), cancel);
        const MediaTrack &video = clip.track;
        displaySizes.append(VideoMerger::displaySize(
            QSizeF(video.codedSize), transformForRotation(video.rotationDegrees, video.mirrored, video.codedSize)));
        // A rate of 1 or less is treated as unknown and leaves the running maximum alone.
        const double rate = video.frameRate.toDouble();
        if (rate > 1)
            frameRate = std::max(frameRate, rate);
        paths.append(path);
    }
    // The sides are already whole even numbers here, so the conversion to integers changes
    // nothing.
    const QSize canvas = MergeCanvases::size(m_options.canvas, displaySizes).toSize();
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName());
    VideoMerger().merge(paths, canvas, int(std::lround(frameRate)), outputPath, progress, cancel);
    return JobFiles::outputOf(outputPath);
}
