/*
 * Runs one PDF through the compressor as a job, writing into the staging directory under the
 * source's stem, and estimates the output size from the source size and level alone, without
 * opening the file.
 */
#include "Tools/PDF/Compress/PdfCompressJob.h"

#include "Engine/JobFiles.h"
#include "Tools/PDF/Compress/PdfCompressor.h"

#include <QDir>

#include <algorithm>

PdfCompressJob::PdfCompressJob(FileItem source, PdfCompressOptions options, std::optional<QString> password, QUuid id)
    : PdfJob(std::move(source), std::move(password), id), m_options(options)
{
}

QString PdfCompressJob::outputName(const FileItem &source)
{
    return JobFiles::stem(source) + QStringLiteral(".pdf");
}

qint64 PdfCompressJob::estimatedOutputBytes() const
{
    // A negative size counts as 0, so the estimate cannot be negative. At medium, 1001 bytes give
    // 650.65, cut to 650.
    const qint64 bytes = std::max<qint64>(source().byteSize, 0);
    const double estimate = double(bytes) * PdfCompressLevels::estimateMultiplier(m_options.level);
    return std::min(bytes, qint64(estimate));
}

JobOutput PdfCompressJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                              const CancelToken &cancel) const
{
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    const qint64 size =
        PdfCompressor::compress(source().url, QUrl::fromLocalFile(outputPath), m_options.level, password(), progress, cancel);
    return JobOutput{QUrl::fromLocalFile(outputPath), size};
}
