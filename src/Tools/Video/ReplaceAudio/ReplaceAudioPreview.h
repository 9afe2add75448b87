#pragma once

#include "Tools/Video/ReplaceAudio/AudioClip.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

class CancelToken;

/// One replace-audio preview file: the video's picture copied with the clips' sound mixed over it
/// (`AudioReplacer::writePreview`), written as "pellovane-replace-preview-<UUID>.mp4" inside a folder of the
/// same prefix that only this user can enter (mode 0700), so nothing in the shared temporary folder is reused
/// or followed. The folder and the file go when the object goes, also when making it fails or is cancelled.
/// Made on a worker thread; one owner at a time (share it to keep the file while a player reads it).
class ReplaceAudioPreview {
public:
    /// Throws what `AudioReplacer::writePreview` throws, and ToolError when the folder cannot be made.
    ReplaceAudioPreview(const QString &videoPath, const QList<AudioClip> &clips, const CancelToken &cancel);
    ReplaceAudioPreview(const ReplaceAudioPreview &) = delete;
    ReplaceAudioPreview &operator=(const ReplaceAudioPreview &) = delete;

    const QString &path() const { return m_path; }

    static constexpr const char *prefix = "pellovane-replace-preview-";

private:
    QTemporaryDir m_folder;
    QString m_path;
};
