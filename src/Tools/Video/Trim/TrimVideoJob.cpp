#include "Tools/Video/Trim/TrimVideoJob.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Media/MediaAsset.h"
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
    double duration = 0;
    if (source().durationSeconds && *source().durationSeconds > 0) {
        duration = *source().durationSeconds;
    } else {
        try {
            duration = MediaAsset::open(sourcePath, cancel).durationSeconds().value_or(0);
        } catch (const Cancelled &) {
            throw;
        } catch (const std::exception &) {
            duration = 0; // an unreadable duration keeps nothing, which the check below reports
        }
    }

    const QList<TimeRange> kept = m_options.keptRanges(duration);
    if (kept.isEmpty())
        throw ToolError(QStringLiteral("Choose at least one part of the clip to keep."));

    const VideoTrimmer::Mode mode = VideoTrimmer::mode(kept, sourcePath);
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    cancel.throwIfCancelled();
    VideoTrimmer().trim(sourcePath, outputPath, kept, mode, progress, cancel);

    return JobFiles::outputOf(outputPath);
}
