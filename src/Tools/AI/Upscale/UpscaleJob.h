#pragma once

#include "Engine/Job.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/AI/Upscale/UpscaleOptions.h"

/// Enlarges one photo (tool "ai.upscale"). Heavy: the upscaler takes the whole machine. An immutable value;
/// `run` on any worker thread; cancelling terminates the upscaler program.
class UpscaleJob final : public BasicJob {
public:
    /// `programs` says where the upscaler program is found.
    UpscaleJob(FileItem source, UpscaleOptions options, HelperPrograms programs, QUuid id = QUuid::createUuid());

    const UpscaleOptions &options() const { return m_options; }

    /// The source's name without its last extension, a space, the factor and "x.png" ("IMG_1.heic" at 4×
    /// gives "IMG_1 4x.png").
    static QString outputName(const FileItem &source, UpscaleFactor factor);

    /// `Upscaler::upscale` into the staging folder (its failures pass unchanged), then progress 1.0. The size
    /// is 0 when it cannot be read.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    UpscaleOptions m_options;
    HelperPrograms m_programs;
};
