#pragma once

#include "UI/Video/VideoTexts.h"

#include "App/AI/RemoveBgModel.h"
#include "Model/FileItem.h"
#include "Tools/AI/SmartRename/SmartRenameOptions.h"
#include "Tools/AI/Upscale/UpscaleFactor.h"
#include "Tools/Language/TranscribeOptions.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

/// The titles, figures and texts of the AI screens, as pure functions of the working files and the tools'
/// options and states. Any thread.
namespace AITexts {

/// The main button of a batch tool: `verb` alone below two files, else "<verb> <n> <noun>".
QString countTitle(const QList<FileItem> &files, const QString &verb, const QString &noun);

/// The number of image files among `files`.
int imageCount(const QList<FileItem> &files);

/// The transcribe strip's figure: the summed known length over "of speech · on your computer" ("—" for none).
FigureText transcribeFigure(const QList<FileItem> &files);
/// The remove-background figure for `fileCount` files and the one photo's detection.
FigureText removeBgFigure(int fileCount, RemoveBgModel::Phase::Kind phase, int subjectCount, int selectedCount);
/// The smart-rename figure: a sample name in the chosen style.
FigureText smartRenameFigure(const SmartRenameOptions &options);
/// The blur-faces figure: "Same look" when anything is looked for, else "Nothing to hide".
FigureText blurFacesFigure(bool detectsAnything);
/// "Scan", or "Scan <n> photos" from two image files on.
QString scanTitle(const QList<FileItem> &files);
/// "1 PDF" over "<n> pages, straightened" (n image files; "1 page" for one).
FigureText scanFigure(const QList<FileItem> &files);
/// "<n> photos become one PDF" (n listed files).
QString scanCaption(const QList<FileItem> &files);
/// One file of known size: "<W×f> × <H×f>" over "from <W> × <H>"; else "<f>×" over "Width and height".
FigureText upscaleFigure(const QList<FileItem> &files, UpscaleFactor factor);
/// "Enlarged 4× · 12000 × 8000", or "Enlarged 4×" without a known pixel size.
QString upscaleHeadline(const FileItem &source, UpscaleFactor factor);

/// One paragraph of caption text from a transcript file's bytes: cue numbers, timings, a bare "WEBVTT" and
/// empty lines dropped, the rest joined by single spaces. None for bytes that are not UTF-8 or hold no text.
std::optional<QString> transcriptPreview(const QByteArray &bytes);
/// What "Copy text" puts on the clipboard: a plain transcript whole; of SRT and WebVTT captions the caption
/// lines, one per line. None for bytes that are not UTF-8.
std::optional<QString> transcriptCopyText(const QByteArray &bytes, TranscribeFormat format);
/// The format a transcript file is in, by its extension (plain text for anything else).
TranscribeFormat transcriptFormat(const QString &path);

/// "1 receipt" / "<n> receipts".
QString receiptCount(int rows);
/// "1 row" / "<n> rows".
QString rowCount(int rows);
/// "Read receipt" for at most one file, else "Read <n> receipts".
QString receiptsRunTitle(int files);

} // namespace AITexts
