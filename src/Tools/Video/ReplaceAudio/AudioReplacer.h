#pragma once

#include "Engine/Job.h"
#include "Platform/Media/Composition.h"
#include "Tools/Video/ReplaceAudio/AudioClip.h"

#include <QList>
#include <QString>

#include <optional>

class CancelToken;

/// A video with its sound replaced by clips: the composition (the video track, then one audio track per
/// used clip), the fade ramps (none when no clip fades) and the video's length, which is also the
/// composition's. A plain value: the export writes it, and a preview can export it to a short temporary
/// file and play that, so both sound the same.
struct ReplaceAudioComposition {
    Composition composition;
    std::optional<AudioMix> audioMix;
    MediaTime duration;
};

/// Builds and exports replace-audio compositions. Stateless; any worker thread, also several at once.
class AudioReplacer {
public:
    /// The video's first video track (orientation kept, its own sound dropped) with each clip placed at its
    /// start, trimmed, repeated when it loops and faded out over its last half (at most 2 s, only when that
    /// is more than 0.05 s) when it fades. Throws ToolError "This file has no video to keep." (also for a
    /// photo), "Pellovane couldn't read this video." (a video that cannot be opened, states no length or holds
    /// no frame), "Nothing to work with — the clip is empty.", "Add at least one audio clip.", "Pellovane
    /// couldn't read this audio." (a clip's file cannot be opened), "Couldn't set up the audio replacement."
    /// and "Those audio files have no sound in them."; the read sentences carry the media layer's error as
    /// their cause. A clip without sound, or whose used part is empty, is skipped.
    static ReplaceAudioComposition makeComposition(const QString &videoPath, const QList<AudioClip> &clips,
                                                   const CancelToken &cancel);

    /// Writes the video with its new sound to `outputPath` (an old file there is removed first). Throws what
    /// `makeComposition` throws, "Couldn't finish the new audio." (FFmpeg's text as detail), Cancelled.
    void replace(const QString &videoPath, const QList<AudioClip> &clips, const QString &outputPath,
                 const ProgressCallback &progress, const CancelToken &cancel) const;

    /// The same sound over the video's own picture, copied rather than re-encoded, to a new file at
    /// `outputPath` (nothing may be there): a quick preview whose sound matches the export's, fades included.
    /// Throws what `replace` throws.
    static void writePreview(const QString &videoPath, const QList<AudioClip> &clips, const QString &outputPath,
                             const CancelToken &cancel);
};
