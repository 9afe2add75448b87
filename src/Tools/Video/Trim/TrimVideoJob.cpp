/*
 * Carries one trim from source file to finished output in a fixed sequence: duration, kept ranges,
 * way of cutting, then the cut. The same list of ranges goes to both the mode choice and the
 * trimmer, so the two work from identical numbers.
 */
#include "Tools/Video/Trim/TrimVideoJob.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Tools/Shared/SourceMedia.h"
#include "Tools/Video/Trim/VideoTrimmer.h"

#include <QDir>
#include <QFileInfo>

TrimVideoJob::TrimVideoJob(FileItem source, TrimOptions options, QUuid id)
    : BasicJob(std::move(source), JobClass::heavy, id), m_options(std::move(options))
{
}

QString TrimVideoJob::outputName(const FileItem &source)
{
    return JobFiles::stem(source) + QStringLiteral(" trimmed.mp4");
}

JobOutput TrimVideoJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                            const CancelToken &cancel) const
{
    const QString sourcePath = source().url.toLocalFile();
    const double duration = SourceMedia::videoDurationSeconds(source(), QStringLiteral("This file has no video to trim."),
                                                              SourceMedia::unreadableVideo(), cancel);
    const QList<TimeRange> kept = m_options.keptRanges(duration);
    // Tested before the mode choice, which may have to open the file and scan its packets.
    if (kept.isEmpty())
        throw ToolError(QStringLiteral("Choose at least one part of the clip to keep."));

    // Passthrough exports only the first range, and this choice returns it only for a single one,
    // so several ranges are not cut down to one.
    const VideoTrimmer::Mode mode = VideoTrimmer::mode(kept, sourcePath, cancel);
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    // Stops a cancelled job before the trimmer removes an existing output.
    cancel.throwIfCancelled();
    VideoTrimmer().trim(sourcePath, outputPath, kept, mode, progress, cancel);

    return JobFiles::outputOf(outputPath);
}
