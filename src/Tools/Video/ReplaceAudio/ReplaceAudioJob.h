#pragma once

#include "Engine/Job.h"
#include "Tools/Video/ReplaceAudio/AudioClip.h"

#include <QList>

/// Gives one video the sound of its clips, writing "<name> new audio.mp4" into the staging folder. Heavy.
class ReplaceAudioJob final : public BasicJob {
public:
    ReplaceAudioJob(FileItem video, QList<AudioClip> clips, QUuid id = QUuid::createUuid());

    const FileItem &video() const { return source(); }
    const QList<AudioClip> &clips() const { return m_clips; }

    /// The video's file name without its last extension, followed by " new audio.mp4".
    static QString outputName(const FileItem &video);

    /// Throws the replacer's ToolErrors (a video or clip it cannot read among them) and Cancelled.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    QList<AudioClip> m_clips;
};
