#pragma once

#include "UI/Strips/PresetTiles.h"
#include "UI/Video/VideoTexts.h"

#include "Model/FileItem.h"
#include "Tools/Images/Compress/ImageCompressOptions.h"
#include "Tools/Images/Convert/ImageConvertOptions.h"
#include "Tools/Images/ImageFormat.h"
#include "Tools/Images/Resize/ImageResizeOptions.h"
#include "Tools/Images/StripMetadata/StripMetadataOptions.h"
#include "Tools/Shared/WatermarkDescription.h"

#include <QList>
#include <QString>

#include <optional>

/// The titles, tiles, figures and notes of the image screens, as pure functions of the working files and the
/// tool's options. Any thread.
namespace ImageTexts {

/// `verb` for fewer than two files, else `verb`, a space and "<n> images".
QString imageTitle(const QList<FileItem> &files, const QString &verb);

/// The compress strip's four "Aim for" tiles; from two files the size tiles' details end in " each".
QList<PresetTile> compressTiles(int fileCount);
/// The tile `targetKB` selects: "200", "500", "1000", else "custom".
QString compressSelection(const ImageCompressOptions &options);
/// The options after the tile `id` is chosen: a size tile sets its size; "custom" moves a tile's size to 300
/// and keeps any other size.
ImageCompressOptions chooseCompressTile(ImageCompressOptions options, const QString &id);

/// One tile per format, in the order given.
QList<PresetTile> formatTiles(const QList<ImageFormat> &formats);
/// "Lossless" for PNG, else "<q>% quality".
QString convertCaption(const ImageConvertOptions &options);

/// The resize strip's four tiles.
QList<PresetTile> resizeTiles();
/// "half" at exactly 50 % in percentage mode, "custom" for other percentages, else the longest side.
QString resizeSelection(const ImageResizeOptions &options);
/// The options after the tile `id` is chosen; a text that names neither "half" nor a whole number changes
/// nothing.
ImageResizeOptions chooseResizeTile(ImageResizeOptions options, const QString &id);
/// "<w> × <h> → <w> × <h>" of the first file with a known positive width, with "First photo: " from two
/// files; none without such a file.
std::optional<QString> sizeNote(const QList<FileItem> &files, const ImageResizeOptions &options);
/// One probed file: its new size over "from <size>"; else the setting over "Never made bigger" or the mode's
/// title.
FigureText resizeFigure(const QList<FileItem> &files, const ImageResizeOptions &options);
/// "to 1920 px" or "to 50%".
QString resizeDetail(const ImageResizeOptions &options);
/// The longest sides the options menu lists: the six sizes, plus the chosen one while it is none of them.
QList<int> longestSideRows(int chosen);

/// The two scope tiles.
QList<PresetTile> metadataTiles();
/// "Removing the location" or "Removing the metadata" (the stage's working title).
QString metadataWorkingTitle(MetadataScope scope);
/// "Removing the location" or "Removing all metadata" (the strip's working detail).
QString metadataWorkingDetail(MetadataScope scope);
/// "Same photo" over what is gone.
FigureText metadataFigure(MetadataScope scope);

/// The photo editor's hint: from the watermark and the number of files of every kind.
QString photoHint(const WatermarkSpec &spec, int fileCount);
/// The PDF editor's hint: from the watermark and the number of PDFs.
QString pdfHint(const WatermarkSpec &spec, int pdfCount);
/// The layers switched on ("Logo + Text", "Nothing yet") over "Add a logo or text", else `placedCaption`.
FigureText watermarkFigure(const WatermarkSpec &spec, const QString &placedCaption);
/// "Drag it on the photo to place it" below two files, else "Same place on all <n> photos".
QString photoPlacedCaption(int fileCount);

} // namespace ImageTexts
