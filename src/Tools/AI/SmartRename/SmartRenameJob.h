#pragma once

#include "Engine/Job.h"
#include "Tools/AI/SmartRename/SmartRenameOptions.h"

/// Writes a copy of one photo or PDF under the name its content suggests; the source is never touched.
/// Light.
class SmartRenameJob final : public BasicJob {
public:
    SmartRenameJob(FileItem source, SmartRenameOptions options, QUuid id = QUuid::createUuid());

    const SmartRenameOptions &options() const { return m_options; }

    /// Throws SmartNamer's ToolErrors, ToolError "Pellovane couldn't write the renamed copy." (with the
    /// reason) and Cancelled.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    SmartRenameOptions m_options;
};
