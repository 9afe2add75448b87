#pragma once

#include "UI/Video/VideoTexts.h"

#include "Tools/Shared/WatermarkDescription.h"
#include "Tools/Video/ResizeCrop/ResizeCropOptions.h"
#include "Tools/Video/Trim/TrimOptions.h"
#include "Tools/Video/Trim/VideoTrimmer.h"

#include <QSizeF>
#include <QString>

#include <optional>

/// The titles, figures and sentences of the one-clip editors (trim, resize and crop, watermark), as pure
/// functions of the clip and the tool's options. Any thread.
namespace EditorTexts {

/// Whether a trim keeps something and drops more than 0.02 s of a clip of `duration`.
bool somethingTrimmed(double duration, double outputDuration);
/// The kept length over "from <length>", or over "Mark the part in the preview" while nothing is trimmed.
FigureText trimFigure(double duration, const TrimOptions &options);
/// "to <kept length>".
QString trimDetail(double duration, const TrimOptions &options);
/// The symbol of the predicted export: "clock" before a prediction, "bolt" for a copy, else the re-encode arrows.
QString trimModeSymbol(const std::optional<VideoTrimmer::Mode> &mode);
/// The sentence of the predicted export, or "Working out the fastest way to cut…" before a prediction.
QString trimModeSentence(const std::optional<VideoTrimmer::Mode> &mode);
/// What the marked ranges do in a mode, under the mode picker.
QString trimModeNote(TrimMode mode);

/// A display size only when both sides are positive.
std::optional<QSizeF> displaySize(const std::optional<QSizeF> &pixelSize);
/// Whether a job would change anything: a shape other than the original, or resizing on.
bool resizeCanRun(bool hasFile, const ResizeCropOptions &options);
/// "Crop & resize", "Resize" or "Crop".
QString resizeTitle(const ResizeCropOptions &options);
/// "608 × 1080".
QString sizeText(const QSizeF &size);
/// The output size over "from <display size>"; "—" over "Pick a shape, or resize in options" otherwise.
FigureText resizeFigure(const std::optional<QSizeF> &displaySize, const ResizeCropOptions &options, bool canRun);
/// "to 608 × 1080", or none without a display size.
std::optional<QString> resizeDetail(const std::optional<QSizeF> &displaySize, const ResizeCropOptions &options);

/// "Logo + Text", or "Nothing yet" over "Add a logo or text".
FigureText watermarkFigure(const WatermarkSpec &spec);
/// The editor's hint under the preview.
QString watermarkHint(const WatermarkSpec &spec);

} // namespace EditorTexts
