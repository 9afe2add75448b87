#pragma once

#include "Engine/Job.h"

/// "Save unique copies": copies one file unchanged, under its own name, into the staging folder. Light.
class CopyFileJob final : public BasicJob {
public:
    explicit CopyFileJob(FileItem source, QUuid id = QUuid::createUuid());

    /// Throws ToolError "Pellovane couldn't copy this file." (with the reason) and Cancelled.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;
};
