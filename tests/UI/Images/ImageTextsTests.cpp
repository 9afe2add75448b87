/*
 * Checks the wording and small selection rules behind the image, PDF and video option screens
 * without opening a window: file lists and option values go in, and titles, tiles, captions, hints
 * and frame sizes come out. Options pass through chooser functions that return a changed copy, so
 * a test walks a chain of choices by feeding each result into the next call. Texts are compared
 * exactly, so a changed space, dash or × sign fails a test. The last test guards the symbol names
 * shared by the tiles and error displays, which nothing checks at compile time.
 */
#include "DesignSystem/Symbols.h"
#include "UI/Editors/WatermarkEditor.h"
#include "UI/Images/ImageTexts.h"
#include "UI/PDF/PdfTexts.h"
#include "UI/PDF/PdfWatermarkStrip.h"
#include "UI/Stage/StageRules.h"
#include "UI/Video/CompressBatchStrip.h"
#include "UI/Video/CompressStrip.h"
#include "UI/Video/VideoTexts.h"

#include <gtest/gtest.h>

namespace {

// Makes a list entry without writing anything to disk. The path ends in .jpg even when `kind` is
// pdf, so code under test has to go by the kind and not the suffix.
FileItem picture(int index, std::optional<QSizeF> size = std::nullopt, FileKind kind = FileKind::image)
{
    FileItem file(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/tmp/p%1.jpg").arg(index)), kind, 1000);
    // An empty size stands for a photo that has not been measured, which the size note has to
    // skip.
    file.pixelSize = size;
    return file;
}

QList<FileItem> pictures(int count)
{
    QList<FileItem> files;
    for (int i = 0; i < count; ++i)
        files << picture(i);
    return files;
}

TEST(ImageTexts, MainTitleCountsImagesFromTwo)
{
    // An empty list and a single photo both give the bare action; the count is added only from
    // two, as in "Convert 4 images".
    EXPECT_EQ(ImageTexts::imageTitle({}, QStringLiteral("Compress")), QStringLiteral("Compress"));
    EXPECT_EQ(ImageTexts::imageTitle(pictures(1), QStringLiteral("Convert")), QStringLiteral("Convert"));
    EXPECT_EQ(ImageTexts::imageTitle(pictures(4), QStringLiteral("Convert")), QStringLiteral("Convert 4 images"));
    EXPECT_EQ(ImageTexts::imageTitle(pictures(2), QStringLiteral("Add watermark")), QStringLiteral("Add watermark 2 images"));
}

TEST(ImageTexts, CompressTilesReadEachFromTwoFiles)
{
    // Only the detail texts are gathered, in tile order. The last tile, "Any size", stays the same
    // for three files because it names no amount that could apply to each.
    QStringList one, three;
    for (const PresetTile &tile : ImageTexts::compressTiles(1))
        one << tile.detail;
    for (const PresetTile &tile : ImageTexts::compressTiles(3))
        three << tile.detail;
    EXPECT_EQ(one, (QStringList{"200 KB", "500 KB", "1 MB", "Any size"}));
    EXPECT_EQ(three, (QStringList{"200 KB each", "500 KB each", "1 MB each", "Any size"}));
}

// Web (500) → Custom moves to 300; Custom again keeps 300; the slider's 750 stays Custom; Web sets 500.
TEST(ImageTexts, CompressTileSelectionWalk)
{
    ImageCompressOptions options;
    EXPECT_EQ(ImageTexts::compressSelection(options), QStringLiteral("500"));
    options = ImageTexts::chooseCompressTile(options, QStringLiteral("custom"));
    EXPECT_EQ(options.targetKB, 300);
    EXPECT_EQ(ImageTexts::compressSelection(options), QStringLiteral("custom"));
    options = ImageTexts::chooseCompressTile(options, QStringLiteral("custom"));
    EXPECT_EQ(options.targetKB, 300);
    // Set directly, as no tile stands for 750; a value without a tile of its own selects Custom.
    options.targetKB = 750;
    EXPECT_EQ(ImageTexts::compressSelection(options), QStringLiteral("custom"));
    options = ImageTexts::chooseCompressTile(options, QStringLiteral("500"));
    EXPECT_EQ(options.targetKB, 500);
    // The fraction is dropped before the tile is looked up: 1000.7 selects "1000", whereas
    // rounding to 1001 would match no tile.
    options.targetKB = 1000.7;
    EXPECT_EQ(ImageTexts::compressSelection(options), QStringLiteral("1000"));
}

TEST(ImageTexts, FormatTilesAndConvertCaption)
{
    const QList<PresetTile> tiles = ImageTexts::formatTiles(ImageFormats::all());
    ASSERT_EQ(tiles.size(), 4);
    // The fields are the tile's id, symbol, title and detail. The id is what the selection and
    // chooser functions exchange, so it is checked along with the visible text.
    EXPECT_EQ(tiles[0], (PresetTile{"jpeg", "photo", "JPEG", "Anywhere"}));
    EXPECT_EQ(tiles[1], (PresetTile{"png", "square.on.square.dashed", "PNG", "Lossless"}));
    EXPECT_EQ(tiles[2], (PresetTile{"heic", "rectangle.compress.vertical", "HEIC", "Smallest"}));
    EXPECT_EQ(tiles[3], (PresetTile{"webp", "globe", "WebP", "Web"}));
    ImageConvertOptions options;
    EXPECT_EQ(ImageTexts::convertCaption(options), QStringLiteral("85% quality"));
    // In binary, 0.29 × 100 comes out just under 29, so plainly cutting off the fraction would
    // show 28%.
    options.quality = 0.29;
    EXPECT_EQ(ImageTexts::convertCaption(options), QStringLiteral("29% quality"));
    options.quality = 1.0;
    EXPECT_EQ(ImageTexts::convertCaption(options), QStringLiteral("100% quality"));
    // The quality is still 1.0 here, but PNG has no quality setting to show, so the caption
    // ignores it.
    options.format = ImageFormat::png;
    EXPECT_EQ(ImageTexts::convertCaption(options), QStringLiteral("Lossless"));
}

// Percent texts keep the whole part of a binary double: 0.29 and a stepped 0.02 + 12 × 0.01 lose nothing.
TEST(ImageTexts, PercentTextsKeepTheWholePart)
{
    EXPECT_EQ(VideoTexts::qualityText(0.29), QStringLiteral("29%"));
    EXPECT_EQ(VideoTexts::qualityText(0.02 + 12 * 0.01), QStringLiteral("14%"));
    // Half a percent is cut, not rounded: 1.5 reads 1% and 5.5 below reads 5%, where rounding
    // would give 2% and 6%. Whatever tolerance rescues 0.29 must stay too small to lift these.
    EXPECT_EQ(VideoTexts::qualityText(0.015), QStringLiteral("1%"));
    EXPECT_EQ(VideoTexts::qualityText(0.055), QStringLiteral("5%"));
    EXPECT_EQ(VideoTexts::qualityText(0.3), QStringLiteral("30%"));
    EXPECT_EQ(VideoTexts::qualityText(0.9), QStringLiteral("90%"));
}

TEST(ImageTexts, ResizeTileSelection)
{
    ImageResizeOptions options;
    EXPECT_EQ(ImageTexts::resizeSelection(options), QStringLiteral("1920"));
    // "half" changes two fields at once, the mode and the percentage; the selection is then worked
    // out from both.
    options = ImageTexts::chooseResizeTile(options, QStringLiteral("half"));
    EXPECT_EQ(options.mode, ImageResizeMode::percentage);
    EXPECT_EQ(options.percentage, 50);
    EXPECT_EQ(ImageTexts::resizeSelection(options), QStringLiteral("half"));
    // Still percentage mode, but only 50 has a tile, so 55 falls to Custom.
    options.percentage = 55;
    EXPECT_EQ(ImageTexts::resizeSelection(options), QStringLiteral("custom"));
    options = ImageTexts::chooseResizeTile(options, QStringLiteral("1080"));
    EXPECT_EQ(options.mode, ImageResizeMode::longestSide);
    EXPECT_EQ(options.longestSide, 1080);
    // Custom returns the resize options unchanged, here still 1080 on the longest side, unlike the
    // compress tile of the same id, which moves the target to 300.
    EXPECT_EQ(ImageTexts::chooseResizeTile(options, QStringLiteral("custom")), options);
    // The current value joins the fixed rows at its sorted place if it is missing, as 1080 does
    // between 1024 and 1280. In the next check 1920 is already a row and must not appear twice.
    EXPECT_EQ(ImageTexts::longestSideRows(1080), (QList<int>{640, 1024, 1080, 1280, 1920, 2560, 3840}));
    EXPECT_EQ(ImageTexts::longestSideRows(1920), (QList<int>{640, 1024, 1280, 1920, 2560, 3840}));
}

TEST(ImageTexts, SizeNoteDescribesTheFirstMeasuredPhoto)
{
    ImageResizeOptions options;
    EXPECT_FALSE(ImageTexts::sizeNote({}, options));
    // A zero width counts as unmeasured; scaling from it would have no meaningful ratio.
    EXPECT_FALSE(ImageTexts::sizeNote({picture(0, QSizeF(0, 10))}, options));
    // The longest side goes from 4032 to 1920 and the other side follows: 3024 × 1920 / 4032 =
    // 1440.
    EXPECT_EQ(ImageTexts::sizeNote({picture(0, QSizeF(4032, 3024))}, options), QStringLiteral("4032 × 3024 → 1920 × 1440"));
    // The first file has no size, so the second supplies the numbers. The "First photo:" prefix
    // appears because the list holds more than one file.
    EXPECT_EQ(ImageTexts::sizeNote({picture(0), picture(1, QSizeF(4032, 3024))}, options),
              QStringLiteral("First photo: 4032 × 3024 → 1920 × 1440"));
    // 1280 is already below 1920, so the cap leaves the size alone. With the cap off, the next
    // check scales up: 960 × 1920 / 1280 = 1440.
    EXPECT_EQ(ImageTexts::sizeNote({picture(0, QSizeF(1280, 960))}, options), QStringLiteral("1280 × 960 → 1280 × 960"));
    options.dontEnlarge = false;
    EXPECT_EQ(ImageTexts::sizeNote({picture(0, QSizeF(1280, 960))}, options), QStringLiteral("1280 × 960 → 1920 × 1440"));
}

// One row of the figure table: the two options to set, then the value and caption expected from
// them.
struct FigureCase {
    ImageResizeMode mode;
    bool dontEnlarge;
    QString value;
    QString caption;
};

class ResizeFigure : public ::testing::TestWithParam<FigureCase> {};

// Several files show the setting; without the cap the caption names the mode the value is in, so "50%" never
// reads as a longest side.
TEST_P(ResizeFigure, ShowsTheSettingForSeveralFiles)
{
    ImageResizeOptions options;
    options.mode = GetParam().mode;
    options.dontEnlarge = GetParam().dontEnlarge;
    // With two files no single output size can speak for all of them, so the figure falls back to
    // the setting itself.
    const FigureText figure = ImageTexts::resizeFigure(pictures(2), options);
    EXPECT_EQ(figure.value, GetParam().value);
    EXPECT_EQ(figure.caption, GetParam().caption);
}

// The rows cover both modes with and without the cap. The test sets only the mode and the cap, so
// 1920 and 50 are the defaults of ImageResizeOptions.
INSTANTIATE_TEST_SUITE_P(Cases, ResizeFigure,
                         ::testing::Values(FigureCase{ImageResizeMode::longestSide, true, "1920 px", "Never made bigger"},
                                           FigureCase{ImageResizeMode::longestSide, false, "1920 px", "Longest side"},
                                           FigureCase{ImageResizeMode::percentage, true, "50%", "Never made bigger"},
                                           FigureCase{ImageResizeMode::percentage, false, "50%", "Percentage"}));

TEST(ImageTexts, ResizeFigureOfOnePhotoAndDetail)
{
    ImageResizeOptions options;
    // One measured photo shows its own result and its old size in place of the setting. The detail
    // text below keeps to the setting, "to 1920 px", whatever the photo measures.
    EXPECT_EQ(ImageTexts::resizeFigure({picture(0, QSizeF(4032, 3024))}, options),
              (FigureText{QStringLiteral("1920 × 1440"), QStringLiteral("from 4032 × 3024")}));
    EXPECT_EQ(ImageTexts::resizeDetail(options), QStringLiteral("to 1920 px"));
    options.mode = ImageResizeMode::percentage;
    options.percentage = 55;
    EXPECT_EQ(ImageTexts::resizeDetail(options), QStringLiteral("to 55%"));
}

TEST(ImageTexts, MetadataTexts)
{
    EXPECT_EQ(ImageTexts::metadataWorkingTitle(MetadataScope::all), QStringLiteral("Removing the metadata"));
    EXPECT_EQ(ImageTexts::metadataWorkingDetail(MetadataScope::all), QStringLiteral("Removing all metadata"));
    EXPECT_EQ(ImageTexts::metadataWorkingTitle(MetadataScope::location), QStringLiteral("Removing the location"));
    EXPECT_EQ(ImageTexts::metadataWorkingDetail(MetadataScope::location), QStringLiteral("Removing the location"));
    EXPECT_EQ(ImageTexts::metadataFigure(MetadataScope::all),
              (FigureText{QStringLiteral("Same photo"), QStringLiteral("No camera, place or date")}));
    EXPECT_EQ(ImageTexts::metadataFigure(MetadataScope::location),
              (FigureText{QStringLiteral("Same photo"), QStringLiteral("No place it was taken")}));
}

TEST(ImageTexts, WatermarkHintsAndFigures)
{
    WatermarkSpec empty;
    WatermarkSpec text;
    text.textEnabled = true;
    text.text = QStringLiteral("Hello");
    // The text switch is on but the content is only spaces. The hints treat this like an empty
    // watermark, while the figure further down goes by the switch.
    WatermarkSpec blank = text;
    blank.text = QStringLiteral("   ");
    EXPECT_EQ(ImageTexts::photoHint(empty, 1), QStringLiteral("Add a logo image or some text, then drag it onto the photo."));
    EXPECT_EQ(ImageTexts::photoHint(blank, 1), QStringLiteral("Add a logo image or some text, then drag it onto the photo."));
    EXPECT_EQ(ImageTexts::photoHint(empty, 3), QStringLiteral("Add a logo or text — it's placed on all 3 photos."));
    EXPECT_EQ(ImageTexts::photoHint(text, 1), QStringLiteral("Drag to move · drag the corner to resize · style it below."));
    EXPECT_EQ(ImageTexts::photoHint(text, 2), QStringLiteral("The same watermark is placed on all 2 photos."));
    // The count of 5 has no effect while nothing is placed; it enters the PDF hint only once there
    // is a watermark to apply.
    EXPECT_EQ(ImageTexts::pdfHint(empty, 5), QStringLiteral("Add a logo or some text, then drag it onto the page."));
    EXPECT_EQ(ImageTexts::pdfHint(text, 1), QStringLiteral("Applied to every page."));
    EXPECT_EQ(ImageTexts::pdfHint(text, 3), QStringLiteral("Applied to every page of all 3 PDFs."));

    // The placed caption passed in is used only when a layer is on; otherwise the figure replaces
    // it with the prompt to add one.
    EXPECT_EQ(ImageTexts::watermarkFigure(empty, ImageTexts::photoPlacedCaption(1)),
              (FigureText{QStringLiteral("Nothing yet"), QStringLiteral("Add a logo or text")}));
    // A blank text still names "Text": the switches count, not the content.
    EXPECT_EQ(ImageTexts::watermarkFigure(blank, ImageTexts::photoPlacedCaption(1)),
              (FigureText{QStringLiteral("Text"), QStringLiteral("Drag it on the photo to place it")}));
    WatermarkSpec both = text;
    both.logoEnabled = true;
    EXPECT_EQ(ImageTexts::watermarkFigure(both, ImageTexts::photoPlacedCaption(3)),
              (FigureText{QStringLiteral("Logo + Text"), QStringLiteral("Same place on all 3 photos")}));
}

// Only the PDFs are run, so only they are counted: a PDF and a photo make one PDF.
TEST(ImageTexts, PdfWatermarkTitleCountsPdfs)
{
    const FileItem pdf1 = picture(1, std::nullopt, FileKind::pdf);
    const FileItem pdf2 = picture(2, std::nullopt, FileKind::pdf);
    EXPECT_EQ(PdfWatermarkStrip::title({pdf1, picture(3)}), QStringLiteral("Add watermark"));
    EXPECT_EQ(PdfWatermarkStrip::title({pdf1, picture(3), pdf2}), QStringLiteral("Add watermark 2 PDFs"));
}

// `aspect` is width divided by height; `frame` is the size expected inside the available width and
// the height limit.
struct FrameCase {
    double aspect;
    int available;
    int maxHeight;
    QSize frame;
};

class PreviewFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(PreviewFrame, FitsTheWidthUpToTheHeight)
{
    // The frame takes the full width unless that makes it too tall; then the height is capped and
    // the width follows. For 0.5 in 600 × 340, the full width would need a height of 1200, so the
    // result is 340 high and 170 wide.
    EXPECT_EQ(WatermarkEditor::fittedFrame(GetParam().aspect, GetParam().available, GetParam().maxHeight), GetParam().frame);
}

// At 1.5 the full width needs a height of 400, so the cap applies and gives 510 × 340; at 2.0 it
// needs 300 and fits. The last row shows rounding: 400 × 595 / 842 is about 282.7, giving 283.
INSTANTIATE_TEST_SUITE_P(Cases, PreviewFrame,
                         ::testing::Values(FrameCase{0.5, 600, 340, QSize(170, 340)},   // a tall photo
                                           FrameCase{0.5, 600, 360, QSize(180, 360)},   // a tall page
                                           FrameCase{1.5, 600, 340, QSize(510, 340)},
                                           FrameCase{2.0, 600, 340, QSize(600, 300)},
                                           FrameCase{842.0 / 595.0, 400, 360, QSize(400, 283)}));

// A tile whose symbol has no drawing shows an empty square; the strips build these rows only when a
// screen opens, so a misspelt name would otherwise surface as a warning at run time.
TEST(ImageTexts, EveryStripTileAndErrorSymbolHasADrawing)
{
    // Tile builders that take a count or a flag are called with more than one value, so that a
    // symbol used in just one variant is covered too. A new tile list has to be added here to be
    // checked.
    QList<PresetTile> tiles = ImageTexts::compressTiles(1) + ImageTexts::compressTiles(3) +
                              ImageTexts::formatTiles(ImageFormats::all()) + ImageTexts::resizeTiles() +
                              ImageTexts::metadataTiles() + PdfTexts::levelTiles() + PdfTexts::pageSizeTiles() +
                              PdfTexts::positionTiles(PageNumberPosition::bottomCenter) + CompressStrip::tiles() +
                              CompressBatchStrip::tiles(false) + CompressBatchStrip::tiles(true);
    QStringList symbols;
    for (const PresetTile &tile : tiles)
        symbols << tile.symbol;
    symbols << StageRules::errorSymbol(QStringLiteral("Protected by DRM"))
            << StageRules::errorSymbol(QStringLiteral("The file ended early"));
    // EXPECT lets the loop go on after a failure, and the streamed name tells which symbols did
    // not resolve.
    for (const QString &symbol : symbols)
        EXPECT_TRUE(pv::resolvesBundled(symbol)) << symbol.toStdString();
}

} // namespace
