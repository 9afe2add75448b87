#pragma once

#include "Engine/Job.h"
#include "Tools/Speech/Caption.h"
#include "Tools/Video/Subtitles/SubtitlesOptions.h"

#include <QList>

/// Exports the reviewed captions of one video as the options say: "<name>.srt", "<name>.vtt" (light jobs)
/// or "<name> subtitled.mp4" with the captions burnt in (a heavy job). Only the options' output and style
/// are used.
class SubtitlesExportJob final : public BasicJob {
public:
    SubtitlesExportJob(FileItem source, QList<Caption> captions, SubtitlesOptions options,
                       QUuid id = QUuid::createUuid());

    const QList<Caption> &captions() const { return m_captions; }
    const SubtitlesOptions &options() const { return m_options; }

    /// The source's file name without its last extension, followed by " subtitled.mp4", ".srt" or ".vtt".
    static QString outputName(const FileItem &source, SubtitleOutput output);

    /// Throws ToolError "There are no captions to export yet." (before anything is written), "Couldn't write
    /// the subtitle file." (with the file system's text), the burn-in's errors, and Cancelled. A subtitle
    /// file reports progress once, 1.0, when it is complete.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    QList<Caption> m_captions;
    SubtitlesOptions m_options;
};
