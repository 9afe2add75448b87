#pragma once

#include "Engine/Job.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/Shared/WatermarkDescription.h"

/// Watermarks one picture with a copy of the WatermarkSpec it was made with (tool "image.watermark"). Light.
class WatermarkImageJob : public BasicJob {
public:
    /// `programs` says where the WebP helper program that writes a WebP source is found.
    WatermarkImageJob(FileItem source, WatermarkSpec spec, HelperPrograms programs, QUuid id = QUuid::createUuid());

    const WatermarkSpec &spec() const { return m_spec; }

    /// "<name without its last extension> watermarked.<extension>", the extension in its own letter case;
    /// "<name> watermarked" for a name without one.
    static QString outputName(const FileItem &source);

    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    WatermarkSpec m_spec;
    HelperPrograms m_programs;
};
