#pragma once

#include "UI/Video/VideoTexts.h"

#include "Model/FileItem.h"
#include "Tools/Audio/Convert/AudioConvertOptions.h"
#include "Tools/Audio/Trim/AudioTrimFormat.h"
#include "Tools/Video/Trim/TrimOptions.h"
#include "Tools/Video/ReplaceAudio/AudioClip.h"

#include <QList>
#include <QString>

#include <optional>

/// The titles, figures and notes of the audio screens, as pure functions of the working files and the tools'
/// options. Any thread.
namespace AudioTexts {

/// "Convert", or "Convert <n> audio files" from two files on (whatever their kinds).
QString convertTitle(const QList<FileItem> &files);
/// "Converting to WAV".
QString convertWorkingTitle(const AudioConvertOptions &options);

/// The file the audio trim works on: the first audio file of the list.
std::optional<FileItem> trimFile(const QList<FileItem> &files);
/// "Trim works on one file at a time, using <name>."
QString trimNote(const FileItem &file);
/// The kept length over "from <length>", or over "Mark the part on the waveform" while nothing is trimmed.
FigureText trimFigure(double duration, const TrimOptions &options);
/// "to <kept length> · M4A".
QString trimDetail(double duration, const TrimOptions &options, AudioTrimFormat format);

/// The replace-audio tool's video: the first video of the list.
std::optional<FileItem> replaceVideo(const QList<FileItem> &files);
/// "1 clip" or "<n> clips", over "over <length> of video" once the video's length is known.
FigureText clipsFigure(const QList<AudioClip> &clips, const std::optional<FileItem> &video);
/// "<length> video"; none without a video or before its length is known.
std::optional<QString> replaceDetail(const std::optional<FileItem> &video);
/// The hint under the lanes: how to add audio while there is none, how to edit it once there is.
QString editorHint(bool hasClips);

} // namespace AudioTexts
