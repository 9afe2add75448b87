#pragma once

#include "Model/FileItem.h"
#include "Model/FileKind.h"
#include "Tools/Video/Convert/ConvertVideoOptions.h"
#include "Tools/Video/ExtractFrames/ExtractFramesOptions.h"
#include "Tools/Video/Gif/GifPlanner.h"
#include "Tools/Video/Speed/SpeedOptions.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

/// The value and caption of a strip figure.
struct FigureText {
    QString value;
    std::optional<QString> caption;
    bool operator==(const FigureText &) const = default;
};

/// The titles, figures and notes of the video screens, as pure functions of the working files and the tool's
/// options. Any thread.
namespace VideoTexts {

/// `title` alone for fewer than two files, else `title`, a space and `FileKind::label` of the count
/// ("Convert 3 videos").
QString plural(const QList<FileItem> &files, const QString &title, FileKind kind);
/// The sum of `estimate` over `files`, or none as soon as one file has none; 0 for no files.
std::optional<qint64> totalEstimate(const QList<FileItem> &files,
                                    const std::function<std::optional<qint64>(const FileItem &)> &estimate);

/// "to MOV · ProRes 422": the container the file really gets and the codec.
QString convertDetail(const ConvertVideoOptions &options);

/// "Speed up" above 1, "Slow down" below, "Change speed" at exactly 1; with the file count from two files.
QString speedTitle(const QList<FileItem> &files, const SpeedOptions &options);
/// One probed file: its new length over "from <length> · pitch kept/follows"; else the factor over
/// "Pitch kept/follows".
FigureText speedFigure(const QList<FileItem> &files, const SpeedOptions &options);
/// "Speeding up to 2×" from a speed of 1 on, else "Slowing down to 0.45×".
QString speedWorkingTitle(const SpeedOptions &options);
/// Why the sound sounds as it will at this speed.
QString pitchNote(const SpeedOptions &options);

/// The summed length of the files whose duration is known.
double totalDuration(const QList<FileItem> &files);
/// "Merge" below two files, else "Merge 3 videos".
QString mergeTitle(const QList<FileItem> &files);
/// Two files or more: the total length over "<w> × <h> · 1 video" (or "1 video" without a canvas); fewer:
/// "1 clip" over "Add another video to merge".
FigureText mergeFigure(const QList<FileItem> &files, const std::optional<QSizeF> &canvas);
/// "<length> in all", or none while no length is known.
std::optional<QString> mergeDetail(const QList<FileItem> &files);

/// The frame presets the extract-frames strip offers as tiles.
enum class FramePreset { everySecond, dozen, thumbnail, custom };
QString toString(FramePreset preset);
/// The preset the options match: one every second, twelve spread out, one thumbnail, or custom.
FramePreset framePreset(const ExtractFramesOptions &options);
/// The selection and number a preset sets (format and JPEG quality stay): the selection first, then the
/// number, as two successive states.
QList<ExtractFramesOptions> applyFramePreset(const ExtractFramesOptions &options, FramePreset preset);
/// The frames all files give; a file not probed yet counts one.
qint64 frameTotal(const QList<FileItem> &files, const ExtractFramesOptions &options);
/// "30 PNG images", "1 JPEG image".
QString framesDetail(const QList<FileItem> &files, const ExtractFramesOptions &options);
/// "30 images" over "PNG · one folder".
FigureText framesFigure(const QList<FileItem> &files, const ExtractFramesOptions &options);
/// "0.5s", "2s", "2.5s".
QString intervalText(double seconds);
/// "About 30 frames." (" from the first video" with two files or more), the capped sentence at 2000, or
/// none without a file of known positive length.
std::optional<QString> countNote(const QList<FileItem> &files, const ExtractFramesOptions &options);
/// "85%": the whole part of the quality × 100.
QString qualityText(double fraction);

/// "~<size>" over "0:02 · 320 px · 12 fps"; "—" over "Mark the part in the preview" without frames.
FigureText gifFigure(const std::optional<GifPlan> &plan);
/// "Heading for ~<size>", or none without a plan.
std::optional<QString> gifDetail(const std::optional<GifPlan> &plan);
/// "Looks like about <size> at these settings. The saved GIF uses the full width."
QString gifPreviewSentence(qint64 bytes);

} // namespace VideoTexts
