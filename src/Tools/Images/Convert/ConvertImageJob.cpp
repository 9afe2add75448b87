/*
 * Converts one picture into the chosen format by handing its settings and the helper programs to
 * the image encoder. The target name is the source's display name with its extension replaced,
 * placed in the staging directory. Progress has only a start and an end value, as the encoder is
 * given no callback.
 */
#include "Tools/Images/Convert/ConvertImageJob.h"

#include "Engine/JobFiles.h"
#include "Tools/Images/ImageEncoder.h"

#include <QDir>
#include <QFileInfo>

ConvertImageJob::ConvertImageJob(FileItem source, ImageConvertOptions options, HelperPrograms programs, QUuid id)
    : BasicJob(std::move(source), JobClass::light, id), m_options(options), m_programs(std::move(programs))
{
}

QString ConvertImageJob::outputName(const FileItem &source, ImageFormat format)
{
    return ImageFormats::replaceExtension(source.displayName(), format);
}

JobOutput ConvertImageJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                               const CancelToken &cancel) const
{
    if (progress)
        progress(0.05);
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source(), m_options.format));
    const QUrl output = QUrl::fromLocalFile(outputPath);
    ImageEncoder::write(source().url, output, m_options.format, m_options.quality, m_options.stripGPS, m_programs,
                        cancel);
    if (progress)
        progress(1.0);
    // The output is described from its path once the encoder has returned, because the encoder
    // reports no size.
    return JobFiles::outputOf(outputPath);
}
