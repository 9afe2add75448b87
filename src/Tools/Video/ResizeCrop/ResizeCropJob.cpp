/*
 * Runs one crop in three steps: find the upright picture's size, turn the options into an output
 * size, and have the cropper write the staged file.
 */
#include "Tools/Video/ResizeCrop/ResizeCropJob.h"

#include "Engine/JobFiles.h"
#include "Platform/Media/Composition.h"
#include "Tools/Shared/SourceMedia.h"
#include "Tools/Video/ResizeCrop/VideoResizeCropper.h"

#include <QDir>
#include <QFileInfo>

ResizeCropJob::ResizeCropJob(FileItem source, ResizeCropOptions options, QUuid id)
    : BasicJob(std::move(source), JobClass::heavy, id), m_options(options)
{
}

QString ResizeCropJob::outputName(const FileItem &source)
{
    return JobFiles::stem(source) + QStringLiteral(" cropped.mp4");
}

JobOutput ResizeCropJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                             const CancelToken &cancel) const
{
    const QString sourcePath = source().url.toLocalFile();
    QSizeF displaySize;
    // A recorded size with a side of 0 counts as unknown, so the file is opened and measured
    // instead.
    if (source().pixelSize && source().pixelSize->width() > 0 && source().pixelSize->height() > 0) {
        displaySize = *source().pixelSize;
    } else {
        const MediaTrack video = SourceMedia::openVideo(sourcePath, QStringLiteral("This file has no video to crop."),
                                                        SourceMedia::unreadableVideo(), cancel)
                                     .track;
        // The coded size ignores rotation: 1920 by 1080 turned by 90 degrees is shown as 1080 by
        // 1920.
        displaySize = VideoResizeCropper::displaySize(
            QSizeF(video.codedSize), transformForRotation(video.rotationDegrees, video.mirrored, video.codedSize));
    }
    // The crop itself travels on as fractions; displaySize matters only when the output size comes
    // from the crop rather than from typed sides.
    const QSizeF outputSize = m_options.outputPixelSize(displaySize);
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    VideoResizeCropper().exportVideo(sourcePath, outputPath, m_options.cropNorm, outputSize, progress, cancel);
    return JobFiles::outputOf(outputPath);
}
