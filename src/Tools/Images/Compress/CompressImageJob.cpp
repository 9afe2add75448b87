/*
 * Carries the settings of one image compression and hands the work to the compressor, which writes
 * into the staging directory. The cancel token goes along too and is checked before each trial
 * encode. The size estimate needs no encoding, only the target and the source's size.
 */
#include "Tools/Images/Compress/CompressImageJob.h"

#include "Tools/Images/Compress/ImageCompressor.h"

#include <QDir>

CompressImageJob::CompressImageJob(FileItem source, ImageCompressOptions options, QUuid id)
    : BasicJob(std::move(source), JobClass::light, id), m_options(options)
{
}

QString CompressImageJob::outputName(const FileItem &source, ImageFormat format)
{
    return ImageFormats::replaceExtension(source.displayName(), format);
}

qint64 CompressImageJob::estimatedOutputBytes() const
{
    // A target of 500,000 bytes for a 320,000-byte source gives 320,000; a negative target counts
    // as 0.
    const qint64 target = std::max<qint64>(m_options.targetBytes(), 0);
    return std::min(target, source().byteSize);
}

JobOutput CompressImageJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                                const CancelToken &cancel) const
{
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source(), m_options.format));
    const QUrl output = QUrl::fromLocalFile(outputPath);
    const qint64 written = ImageCompressor::compress(source().url, output, m_options.format,
                                                     m_options.targetBytes(), m_options.stripGPS, progress, cancel);
    return JobOutput{output, written};
}
