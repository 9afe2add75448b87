#pragma once

#include "Tools/PDF/Compress/PdfCompressOptions.h"
#include "Tools/PDF/Shared/PdfJob.h"

/// Writes "<stem>.pdf", a smaller copy of one PDF. Light.
class PdfCompressJob : public PdfJob {
public:
    PdfCompressJob(FileItem source, PdfCompressOptions options, std::optional<QString> password,
                   QUuid id = QUuid::createUuid());

    const PdfCompressOptions &options() const { return m_options; }

    /// "<stem>.pdf": the source's own name.
    static QString outputName(const FileItem &source);

    /// The size the output is expected to have: the source's size times the level's multiplier, the
    /// fraction dropped, never more than the source's size.
    qint64 estimatedOutputBytes() const;

    /// Returns the file and the size the compressor reports; throws what PdfCompressor::compress throws.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    PdfCompressOptions m_options;
};
