#pragma once

#include "Engine/Job.h"
#include "Tools/AI/BlurFaces/BlurStyle.h"

/// Hides faces, heads and number plates in one photo or video with the options it was made with. Heavy
/// for a video, light for anything else.
class BlurJob final : public BasicJob {
public:
    BlurJob(FileItem source, BlurFacesOptions options, QUuid id = QUuid::createUuid());

    const BlurFacesOptions &options() const { return m_options; }

    /// The source's name without its last extension, then ".mp4" for a video, else "." and
    /// `FaceBlurProcessor::imageOutputExtension` of the source ("holiday.HEIC" → "holiday.png").
    static QString outputName(const FileItem &source);

    /// Throws the processors' ToolErrors and Cancelled.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    BlurFacesOptions m_options;
};
