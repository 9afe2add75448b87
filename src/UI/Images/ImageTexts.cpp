/*
 * Turns tool options and file lists into the text, tiles and figures that the image screens show,
 * and turns a chosen tile's id back into options. The tile lists, the selection functions and the
 * choose functions share their id strings: an id offered by a list has to be understood by its
 * choose function and returned by its selection function, or the tile would not light up after a
 * click. Options are taken by value or const reference, so callers store the returned copy
 * themselves.
 */
#include "UI/Images/ImageTexts.h"

#include "UI/Components/LabeledSlider.h"
#include "UI/Video/EditorTexts.h"

#include "Model/FileKind.h"

#include <algorithm>
#include <cmath>

namespace ImageTexts {

namespace {

const QString times = QStringLiteral(" × ");

// Slider values are fractional; this gives the whole part that the ids and labels are made of.
QString whole(double value)
{
    return QString::number(LabeledSlider::wholePart(value));
}

QString pixels(const QSizeF &size)
{
    // The casts drop a fraction instead of rounding: 1079.6 × 720 reads "1079 × 720".
    return QString::number(qint64(size.width())) + times + QString::number(qint64(size.height()));
}

bool isSizeTile(const QString &id)
{
    // These ids must match the size tiles in compressTiles; compressSelection and
    // chooseCompressTile both rely on this test to tell a tile's size from a custom one.
    return id == QLatin1String("200") || id == QLatin1String("500") || id == QLatin1String("1000");
}

} // namespace

QString imageTitle(const QList<FileItem> &files, const QString &verb)
{
    return VideoTexts::plural(files, verb, FileKind::image);
}

QList<PresetTile> compressTiles(int fileCount)
{
    const QString each = fileCount >= 2 ? QStringLiteral(" each") : QString();
    return {
        {QStringLiteral("200"), QStringLiteral("message"), QStringLiteral("Chat"), QStringLiteral("200 KB") + each},
        {QStringLiteral("500"), QStringLiteral("globe"), QStringLiteral("Web"), QStringLiteral("500 KB") + each},
        {QStringLiteral("1000"), QStringLiteral("envelope"), QStringLiteral("Email"), QStringLiteral("1 MB") + each},
        {QStringLiteral("custom"), QStringLiteral("slider.horizontal.3"), QStringLiteral("Custom"), QStringLiteral("Any size")},
    };
}

QString compressSelection(const ImageCompressOptions &options)
{
    // A target of 500 gives "500" and selects that tile, while 750 matches none and gives
    // "custom".
    const QString kb = whole(options.targetKB);
    return isSizeTile(kb) ? kb : QStringLiteral("custom");
}

ImageCompressOptions chooseCompressTile(ImageCompressOptions options, const QString &id)
{
    if (id == QLatin1String("custom")) {
        // A target equal to a tile's size would select that tile again, so "custom" has to move
        // it: 500 becomes 300, while 750 stays as it is.
        if (isSizeTile(whole(options.targetKB)))
            options.targetKB = 300;
        return options;
    }
    bool ok = false;
    // The size tiles' ids are the target itself, so "1000" sets 1000. An id that is not a number
    // leaves the options unchanged.
    const double kb = id.toDouble(&ok);
    if (ok)
        options.targetKB = kb;
    return options;
}

QList<PresetTile> formatTiles(const QList<ImageFormat> &formats)
{
    QList<PresetTile> tiles;
    for (const ImageFormat format : formats) {
        const QString id = ImageFormats::toString(format);
        // A format gets a tile only through its own case; a new enumerator needs one here, or the
        // list silently lacks it.
        switch (format) {
        case ImageFormat::jpeg:
            tiles.append({id, QStringLiteral("photo"), QStringLiteral("JPEG"), QStringLiteral("Anywhere")});
            break;
        case ImageFormat::png:
            tiles.append({id, QStringLiteral("square.on.square.dashed"), QStringLiteral("PNG"), QStringLiteral("Lossless")});
            break;
        case ImageFormat::heic:
            tiles.append({id, QStringLiteral("rectangle.compress.vertical"), QStringLiteral("HEIC"), QStringLiteral("Smallest")});
            break;
        case ImageFormat::webp:
            tiles.append({id, QStringLiteral("globe"), QStringLiteral("WebP"), QStringLiteral("Web")});
            break;
        }
    }
    return tiles;
}

QString convertCaption(const ImageConvertOptions &options)
{
    // The quality is ignored for a lossless format, whatever value the options still hold.
    if (!ImageFormats::isLossy(options.format))
        return QStringLiteral("Lossless");
    return VideoTexts::qualityText(options.quality) + QStringLiteral(" quality");
}

QList<PresetTile> resizeTiles()
{
    return {
        {QStringLiteral("1080"), QStringLiteral("iphone"), QStringLiteral("Social"), QStringLiteral("1080 px")},
        {QStringLiteral("1920"), QStringLiteral("display"), QStringLiteral("Full HD"), QStringLiteral("1920 px")},
        {QStringLiteral("3840"), QStringLiteral("4k.tv"), QStringLiteral("4K"), QStringLiteral("3840 px")},
        {QStringLiteral("half"), QStringLiteral("minus.magnifyingglass"), QStringLiteral("Half"), QStringLiteral("50%")},
    };
}

QString resizeSelection(const ImageResizeOptions &options)
{
    // The percentage is checked first because longestSide keeps its old value in this mode.
    if (options.mode == ImageResizeMode::percentage)
        return options.percentage == 50 ? QStringLiteral("half") : QStringLiteral("custom");
    // The number need not belong to a tile: 2560 returns "2560", which selects none of the four.
    return QString::number(options.longestSide);
}

ImageResizeOptions chooseResizeTile(ImageResizeOptions options, const QString &id)
{
    if (id == QLatin1String("half")) {
        // The longest side is left alone, so it is still there when the mode changes back.
        options.mode = ImageResizeMode::percentage;
        options.percentage = 50;
        return options;
    }
    bool ok = false;
    // "1920" switches to longest-side mode with 1920 and keeps the stored percentage.
    const int side = id.toInt(&ok);
    if (ok) {
        options.mode = ImageResizeMode::longestSide;
        options.longestSide = side;
    }
    return options;
}

std::optional<QString> sizeNote(const QList<FileItem> &files, const ImageResizeOptions &options)
{
    for (const FileItem &file : files) {
        // The negated comparison also skips a width that is not a number, which `<= 0` would let
        // through.
        if (!file.pixelSize || !(file.pixelSize->width() > 0))
            continue;
        // The prefix depends on the number of files, not on how many have a size: with two files
        // of which only the second is measured, the note still begins with it.
        const QString prefix = files.size() >= 2 ? QStringLiteral("First photo: ") : QString();
        return prefix + pixels(*file.pixelSize) + QStringLiteral(" → ") + pixels(options.targetSize(*file.pixelSize));
    }
    return std::nullopt;
}

FigureText resizeFigure(const QList<FileItem> &files, const ImageResizeOptions &options)
{
    // The exact result is shown for one measured file only, since several files can end up at
    // different sizes.
    if (files.size() == 1 && files.first().pixelSize) {
        const QSizeF source = *files.first().pixelSize;
        return {pixels(options.targetSize(source)), QStringLiteral("from ") + pixels(source)};
    }
    // Percentage mode gives "50%" and longest-side mode "1920 px".
    const QString value = options.mode == ImageResizeMode::percentage ? whole(options.percentage) + QLatin1Char('%')
                                                                      : QString::number(options.longestSide) + QStringLiteral(" px");
    // Without the cap the caption names the mode the value is in, so "50%" never reads as a longest side.
    return {value, options.dontEnlarge ? QStringLiteral("Never made bigger") : ImageResizeModes::title(options.mode)};
}

QString resizeDetail(const ImageResizeOptions &options)
{
    if (options.mode == ImageResizeMode::percentage)
        return QStringLiteral("to ") + whole(options.percentage) + QLatin1Char('%');
    return QStringLiteral("to ") + QString::number(options.longestSide) + QStringLiteral(" px");
}

QList<int> longestSideRows(int chosen)
{
    QList<int> rows{640, 1024, 1280, 1920, 2560, 3840};
    // A chosen side outside the six is added and sorted into place, so the menu can show it as
    // current: 1080 lands between 1024 and 1280. A listed side is not added twice.
    if (!rows.contains(chosen)) {
        rows.append(chosen);
        std::sort(rows.begin(), rows.end());
    }
    return rows;
}

QList<PresetTile> metadataTiles()
{
    return {
        {QStringLiteral("location"), QStringLiteral("location.slash"), QStringLiteral("Location"), QStringLiteral("GPS only")},
        {QStringLiteral("all"), QStringLiteral("eye.slash"), QStringLiteral("Everything"), QStringLiteral("All metadata")},
    };
}

QString metadataWorkingTitle(MetadataScope scope)
{
    // Any scope other than `all` takes the location wording, here and in the two functions below.
    return scope == MetadataScope::all ? QStringLiteral("Removing the metadata") : QStringLiteral("Removing the location");
}

QString metadataWorkingDetail(MetadataScope scope)
{
    return scope == MetadataScope::all ? QStringLiteral("Removing all metadata") : QStringLiteral("Removing the location");
}

FigureText metadataFigure(MetadataScope scope)
{
    return {QStringLiteral("Same photo"), scope == MetadataScope::all ? QStringLiteral("No camera, place or date")
                                                                      : QStringLiteral("No place it was taken")};
}

QString photoHint(const WatermarkSpec &spec, int fileCount)
{
    const QString n = QString::number(fileCount);
    // A count of zero or one takes the singular wording. Without a layer the hint says how to add
    // one; with one it says how to adjust it.
    if (!spec.hasAnything())
        return fileCount >= 2 ? QStringLiteral("Add a logo or text — it's placed on all %1 photos.").arg(n)
                              : QStringLiteral("Add a logo image or some text, then drag it onto the photo.");
    return fileCount >= 2 ? QStringLiteral("The same watermark is placed on all %1 photos.").arg(n)
                          : QStringLiteral("Drag to move · drag the corner to resize · style it below.");
}

QString pdfHint(const WatermarkSpec &spec, int pdfCount)
{
    if (!spec.hasAnything())
        return QStringLiteral("Add a logo or some text, then drag it onto the page.");
    return pdfCount >= 2 ? QStringLiteral("Applied to every page of all %1 PDFs.").arg(pdfCount)
                         : QStringLiteral("Applied to every page.");
}

FigureText watermarkFigure(const WatermarkSpec &spec, const QString &placedCaption)
{
    FigureText figure = EditorTexts::watermarkFigure(spec);
    // The switches decide, not the content: a text layer that is on but still blank already gets
    // the placement caption.
    if (spec.logoEnabled || spec.textEnabled)
        figure.caption = placedCaption;
    return figure;
}

QString photoPlacedCaption(int fileCount)
{
    return fileCount < 2 ? QStringLiteral("Drag it on the photo to place it")
                         : QStringLiteral("Same place on all %1 photos").arg(fileCount);
}

} // namespace ImageTexts
