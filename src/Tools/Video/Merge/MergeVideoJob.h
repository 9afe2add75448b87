#pragma once

#include "Engine/Job.h"
#include "Tools/Video/Merge/MergeCanvas.h"

#include <QList>

/// Joins all of its videos, in order, into one "Merged.mp4" in the staging folder. The one job the merge
/// tool makes over every selected file; heavy. Its `source` (the row it shows) is the first video.
class MergeVideoJob final : public BasicJob {
public:
    MergeVideoJob(QList<FileItem> sources, MergeOptions options, QUuid id = QUuid::createUuid());

    static QString outputName() { return QStringLiteral("Merged.mp4"); }

    const QList<FileItem> &sources() const { return m_sources; }
    const MergeOptions &options() const { return m_options; }

    /// Measures the clips (canvas from their display sizes, frame rate the highest above 1 but at least 30),
    /// then merges them. Throws ToolError "Add at least two videos to merge." (before opening any file),
    /// "“<name>” has no video to merge.", "Pellovane couldn't read this video.", the merger's ToolErrors and
    /// Cancelled.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    QList<FileItem> m_sources;
    MergeOptions m_options;
};
