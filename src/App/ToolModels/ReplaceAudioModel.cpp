/*
 * Keeps a list of audio clips in step with the audio files it is given and hands that list to a
 * job for one video. A sync works on a copy, matches clips to files by id and publishes the result
 * through the setter, so listeners hear of one change at most.
 */
#include "App/ToolModels/ReplaceAudioModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Tools/Video/ReplaceAudio/ReplaceAudioJob.h"

#include <QSet>
#include <QUuid>

#include <algorithm>
#include <memory>

ReplaceAudioModel::ReplaceAudioModel(QObject *parent) : ReplaceAudioModel(OutputPolicy(), parent) {}

ReplaceAudioModel::ReplaceAudioModel(const OutputPolicy &outputs, QObject *parent)
    : BatchToolModel(outputs, parent)
{
}

void ReplaceAudioModel::setClips(const QList<AudioClip> &clips)
{
    if (storeIfChanged(m_clips, clips))
        Q_EMIT clipsChanged();
}

void ReplaceAudioModel::sync(const QList<FileItem> &audios)
{
    QSet<QUuid> given;
    for (const FileItem &audio : audios)
        given.insert(audio.id);

    QList<AudioClip> clips;
    for (const AudioClip &clip : std::as_const(m_clips)) {
        // Kept clips stay in their present order with their edits, even when the files were
        // reordered.
        if (given.contains(clip.audioID))
            clips.append(clip);
    }
    for (const FileItem &audio : audios) {
        // An unknown duration counts as 0, which marks the clip as not yet measured for the branch
        // below.
        const double duration = audio.durationSeconds.value_or(0.0);
        // The search includes clips added earlier in this loop, so a file listed twice gets one
        // clip.
        const auto existing = std::find_if(clips.begin(), clips.end(),
                                           [&](const AudioClip &clip) { return clip.audioID == audio.id; });
        if (existing == clips.end()) {
            clips.append(AudioClip(QUuid::createUuid(), audio.id, audio.url, audio.displayName(), duration));
        } else if (existing->sourceDuration <= 0 && duration > 0) {
            // The probe has just measured the file: the clip now covers all of it, where it already starts.
            existing->sourceDuration = duration;
            // A clip at 0 whose file now reports 12.5 s is trimmed to 0 to 12.5; later syncs leave
            // its trims alone, since its source duration is then above 0.
            existing->trimStart = 0;
            existing->trimEnd = duration;
        }
    }
    setClips(clips);
}

void ReplaceAudioModel::start(const FileItem &video)
{
    if (m_clips.isEmpty())
        return;
    runner()->start({std::make_shared<ReplaceAudioJob>(video, m_clips, QUuid::createUuid())});
}
