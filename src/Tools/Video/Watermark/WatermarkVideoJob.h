#pragma once

#include "Engine/Job.h"
#include "Tools/Shared/WatermarkDescription.h"

/// Burns a watermark into one video, writing "<name> watermarked.mp4" into the staging folder. A heavy job.
class WatermarkVideoJob final : public BasicJob {
public:
    WatermarkVideoJob(FileItem source, WatermarkSpec spec, QUuid id = QUuid::createUuid());

    const WatermarkSpec &spec() const { return m_spec; }

    /// The source's file name without its last extension, followed by " watermarked.mp4".
    static QString outputName(const FileItem &source);

    /// Throws the watermarker's ToolErrors (a file it cannot read among them) and Cancelled.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    WatermarkSpec m_spec;
};
