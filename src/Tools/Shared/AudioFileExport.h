#pragma once

#include "Engine/Job.h"

#include <QString>

class CancelToken;
class MediaAsset;
struct MediaTrack;

/// The audio-file outputs the audio tools and the extract-audio tool share, so each format is made one way
/// only. Stateless; any worker thread, several at once. `unreadable` is the calling tool's sentence for a
/// source that stops being readable.
namespace AudioFileExport {

/// Writes `to` as an audio-only M4A of `track`: the packets copied as stored when the track is AAC-LC
/// (`AacCheck`), else encoded as AAC-LC. Throws ToolError "Couldn't set up the audio export.", "Couldn't
/// finish the audio file." (with the export's detail), `unreadable` (with the media layer's error);
/// Cancelled when `cancel` fires.
void writeM4A(const MediaAsset &asset, const MediaTrack &track, const QString &to, const ProgressCallback &progress,
              const CancelToken &cancel, const QString &unreadable);

/// Writes `to` as 16-bit PCM at the track's rate with one or two channels (`PcmDecoding`); the container
/// follows the extension (WAV, AIFF). Throws ToolError `unreadable` (with the media layer's error) when the
/// source cannot be read, MediaError (stage write) unchanged when the output cannot be written; Cancelled.
void writePCM(const MediaAsset &asset, const MediaTrack &track, const QString &to, const ProgressCallback &progress,
              const CancelToken &cancel, const QString &unreadable);

} // namespace AudioFileExport
