/*
 * Runs one resize as a job that writes into the staging directory through ImageResizer, and
 * predicts the output size from the same options without decoding the picture.
 */
#include "Tools/Images/Resize/ResizeImageJob.h"

#include "Engine/JobFiles.h"
#include "Tools/Images/Resize/ImageResizer.h"

#include <QDir>
#include <QFileInfo>

ResizeImageJob::ResizeImageJob(FileItem source, ImageResizeOptions options, HelperPrograms programs, QUuid id)
    : BasicJob(std::move(source), JobClass::light, id), m_options(options), m_programs(std::move(programs))
{
}

QString ResizeImageJob::outputName(const FileItem &source)
{
    return source.displayName();
}

qint64 ResizeImageJob::estimatedOutputBytes() const
{
    const std::optional<QSizeF> &pixels = source().pixelSize;
    // The negated comparisons also turn away NaN, which `<= 0` would let through, and keep a zero
    // area out of the division below.
    if (!pixels || !(pixels->width() > 0) || !(pixels->height() > 0))
        return source().byteSize;
    const QSizeF target = m_options.targetSize(*pixels);
    // A 4,000,000-byte source of 4000 × 3000 going to 2000 × 1500 keeps a quarter of its pixels,
    // so the estimate is 1,000,000.
    const double share = (target.width() * target.height()) / (pixels->width() * pixels->height());
    const auto estimate = qint64(double(source().byteSize) * share);
    return estimate < 2 ? 1 : estimate;
}

JobOutput ResizeImageJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                              const CancelToken &cancel) const
{
    cancel.throwIfCancelled();
    progress(0.05);
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    const QUrl output = QUrl::fromLocalFile(outputPath);
    ImageResizer::resize(source().url, output, m_options, m_programs, cancel);
    progress(1.0);
    return JobFiles::outputOf(outputPath);
}
