#pragma once

#include "Engine/JobRunner.h"
#include "Model/FileItem.h"
#include "Tools/Video/ReplaceAudio/AudioClip.h"

#include <QList>
#include <QObject>

/// The replace-audio tool's clips, one per audio file of the application's list, laid over a video in
/// place of its own sound. The clips' edits (start, trim, loop, fade) survive every sync. GUI thread; owns
/// its runner.
class ReplaceAudioModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(JobRunner *runner READ runner CONSTANT)
    Q_PROPERTY(QList<AudioClip> clips READ clips WRITE setClips NOTIFY clipsChanged)

public:
    explicit ReplaceAudioModel(QObject *parent = nullptr);

    JobRunner *runner() const { return m_runner; }

    const QList<AudioClip> &clips() const { return m_clips; }
    /// Emits `clipsChanged` only when `clips` differs from the current list.
    void setClips(const QList<AudioClip> &clips);

    /// Brings the clips in line with `audios`, in their order: clips of files no longer given go; a clip
    /// whose file's duration has just become known is stretched over the whole file; every new file gets a
    /// whole-file clip at the end, starting with the video. One `clipsChanged` when anything changed.
    void sync(const QList<FileItem> &audios);

    /// Hands one job giving `video` the current clips to the runner; nothing without clips. Ignored while a
    /// batch runs.
    void start(const FileItem &video);
    void cancel();

Q_SIGNALS:
    void clipsChanged();

private:
    JobRunner *const m_runner;
    QList<AudioClip> m_clips;
};
