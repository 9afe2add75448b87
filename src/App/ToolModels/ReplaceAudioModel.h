#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/Video/ReplaceAudio/AudioClip.h"

#include <QList>
#include <QObject>

/// The replace-audio tool's clips, one per audio file of the application's list, laid over a video in
/// place of its own sound. The clips' edits (start, trim, loop, fade) survive every sync. GUI thread; owns
/// its runner.
class ReplaceAudioModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(QList<AudioClip> clips READ clips WRITE setClips NOTIFY clipsChanged)

public:
    explicit ReplaceAudioModel(QObject *parent = nullptr);
    ReplaceAudioModel(const OutputPolicy &outputs, QObject *parent);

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

Q_SIGNALS:
    void clipsChanged();

private:
    QList<AudioClip> m_clips;
};
