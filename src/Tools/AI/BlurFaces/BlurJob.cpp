/*
 * Blurs one file as a job. The file kind decides the job class, the output name and the route:
 * videos go to VideoBlurrer, anything else to FaceBlurProcessor, and both write into the staging
 * directory.
 */
#include "Tools/AI/BlurFaces/BlurJob.h"

#include "Engine/JobFiles.h"
#include "Tools/AI/BlurFaces/FaceBlurProcessor.h"
#include "Tools/AI/BlurFaces/VideoBlurrer.h"

#include <QDir>

BlurJob::BlurJob(FileItem source, BlurFacesOptions options, QUuid id)
    : BasicJob(source, source.kind == FileKind::video ? JobClass::heavy : JobClass::light, id),
      m_options(options)
{
}

QString BlurJob::outputName(const FileItem &source)
{
    if (source.kind == FileKind::video)
        return JobFiles::stem(source) + QStringLiteral(".mp4");
    return JobFiles::stem(source) + QLatin1Char('.') + FaceBlurProcessor::imageOutputExtension(source.url);
}

JobOutput BlurJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress, const CancelToken &cancel) const
{
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    if (source().kind == FileKind::video) {
        VideoBlurrer::blur(source().url.toLocalFile(), outputPath, m_options, progress, cancel);
    } else {
        // blurImage takes neither a progress callback nor a token, so a photo reports just these
        // two steps, and a cancel that comes after this check does not interrupt it.
        progress(0.1);
        cancel.throwIfCancelled();
        FaceBlurProcessor::blurImage(source().url, QUrl::fromLocalFile(outputPath), m_options);
        progress(1.0);
    }
    return JobFiles::outputOf(outputPath);
}
