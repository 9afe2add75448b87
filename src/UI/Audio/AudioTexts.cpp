/*
 * Words the titles, figures and hints of the audio screens and picks the file a single-file tool
 * works on. Lengths still being read are handled by leaving out the text that needs them, not by
 * showing a zero.
 */
#include "UI/Audio/AudioTexts.h"

#include "UI/Video/EditorTexts.h"

#include "Util/Format.h"

namespace AudioTexts {

QString convertTitle(const QList<FileItem> &files)
{
    return VideoTexts::plural(files, QStringLiteral("Convert"), FileKind::audio);
}

QString convertWorkingTitle(const AudioConvertOptions &options)
{
    return QStringLiteral("Converting to ") + AudioConvertFormats::title(options.format);
}

// Returns a copy, so the result stays valid when the list changes; a list without audio gives
// none.
std::optional<FileItem> trimFile(const QList<FileItem> &files)
{
    for (const FileItem &file : files)
        if (file.kind == FileKind::audio)
            return file;
    return std::nullopt;
}

QString trimNote(const FileItem &file)
{
    return QStringLiteral("Trim works on one file at a time, using ") + file.displayName() + QLatin1Char('.');
}

FigureText trimFigure(double duration, const TrimOptions &options)
{
    const double kept = options.outputDuration(duration);
    // The test compares the full length with the kept one. With 15 s kept of 60 s, the figure is
    // the 15 s length over "from" the 60 s length.
    if (EditorTexts::somethingTrimmed(duration, kept))
        return {Format::duration(kept), QStringLiteral("from ") + Format::duration(duration)};
    return {Format::duration(kept), QStringLiteral("Mark the part on the waveform")};
}

QString trimDetail(double duration, const TrimOptions &options, AudioTrimFormat format)
{
    return EditorTexts::trimDetail(duration, options) + QStringLiteral(" · ") + AudioTrimFormats::title(format);
}

std::optional<FileItem> replaceVideo(const QList<FileItem> &files)
{
    for (const FileItem &file : files)
        if (file.kind == FileKind::video)
            return file;
    return std::nullopt;
}

FigureText clipsFigure(const QList<AudioClip> &clips, const std::optional<FileItem> &video)
{
    // Just a count of one takes the singular, so an empty list reads "0 clips".
    const QString value = clips.size() == 1 ? QStringLiteral("1 clip") : QStringLiteral("%1 clips").arg(clips.size());
    // Covers both a missing video and one whose length has not been read; the clip count is shown
    // either way.
    if (!video || !video->durationSeconds)
        return {value, std::nullopt};
    return {value, QStringLiteral("over ") + Format::duration(*video->durationSeconds) + QStringLiteral(" of video")};
}

std::optional<QString> replaceDetail(const std::optional<FileItem> &video)
{
    // The optional video is tested first, since reading the length of an empty one would be
    // undefined.
    if (!video || !video->durationSeconds)
        return std::nullopt;
    return Format::duration(*video->durationSeconds) + QStringLiteral(" video");
}

QString editorHint(bool hasClips)
{
    return hasClips ? QStringLiteral("Drag a clip to move it · drag its edges to trim.")
                    : QStringLiteral("Add audio from the strip, or drop it here, to lay it over the video.");
}

} // namespace AudioTexts
