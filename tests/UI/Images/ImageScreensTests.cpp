// The compress, convert, resize and metadata screens driven as a person would, in the real main window over a
// real application model; the outputs are read back with identify and exiv2.
#include "UI/Images/ImageScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/Components/LabeledSlider.h"
#include "UI/Images/CompressImagePanel.h"
#include "UI/Images/CompressImageStage.h"
#include "UI/Images/ImageCompressStrip.h"
#include "UI/Images/ResizeImageStage.h"
#include "UI/Strips/PresetTiles.h"

#include "App/ToolModels/ImageCompressModel.h"
#include "App/ToolModels/ImageConvertModel.h"
#include "App/ToolModels/ImageResizeModel.h"
#include "App/ToolModels/StripMetadataModel.h"
#include "DesignSystem/Kit/Segmented.h"
#include "DesignSystem/Kit/Switch.h"
#include "Support/ImageFixtures.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

// SHA-256 of the whole file, used to show that a batch left its sources byte for byte as they
// were. An unreadable file gives an empty array, which can't equal the digest of a file that was
// read earlier, so a source that vanished during the batch fails the comparison.
QByteArray digest(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

/// Moves `slider` to the position of `value`, as a person's drag would end.
void slide(LabeledSlider *slider, double value, double minimum, double maximum, std::optional<double> step)
{
    ASSERT_NE(slider, nullptr);
    // The range and step must be those of the slider under test, because positionOf() works out
    // the position from them and not from the widget.
    slider->slider()->setValue(LabeledSlider::positionOf(value, minimum, maximum, step));
    // setValue() does not emit actionTriggered, which Qt keeps for a person's actions, so it is
    // sent by hand. It comes second so that a listener finds the new value in place.
    Q_EMIT slider->slider()->actionTriggered(QAbstractSlider::SliderMove);
}

using ImageScreens = ImageScreensTest;

TEST_F(ImageScreens, CompressHeadsForTheTargetAndLeavesTheSourcesAlone)
{
    open(QStringLiteral("image.compress"));
    ASSERT_TRUE(dynamic_cast<CompressImageStage *>(stage()));
    const QStringList sources{noisyJpeg(QStringLiteral("a.jpg"), {660, 500}), noisyJpeg(QStringLiteral("b.jpg"), {1000, 750}),
                              noisyJpeg(QStringLiteral("c.jpg"), {1160, 870})};
    // Taken before the drop, in the order of `sources`, so that the last loop can compare by
    // index.
    QList<QByteArray> before;
    for (const QString &source : sources) {
        before << digest(source);
        ASSERT_GT(QFileInfo(source).size(), 300'000) << source.toStdString();
    }
    dropPictures(sources);
    EXPECT_EQ(mainTitle(), QStringLiteral("Compress 3 images"));
    EXPECT_EQ(spoken(shown<QWidget>(QStringLiteral("presetTiles.500"))), QStringLiteral("Web, 500 KB each"));
    EXPECT_EQ(spoken(shown<QWidget>(QStringLiteral("presetTiles.custom"))), QStringLiteral("Custom, Any size"));
    EXPECT_EQ(jobStage()->workingTitle(), QStringLiteral("Compressing to 500 KB"));

    startWithKeys();
    // The outputs are read from the runner's results, so the batch has to end first.
    ASSERT_TRUE(finishes(model->toolModel<ImageCompressModel>(ToolIds::imageCompress)->runner()));
    const QStringList written = outputs(model->toolModel<ImageCompressModel>(ToolIds::imageCompress)->runner());
    ASSERT_EQ(written.size(), 3);
    for (const QString &out : written) {
        // A KB is 1000 bytes here: the 500 KB tile allows 500,000 bytes, not 512,000.
        EXPECT_LE(QFileInfo(out).size(), 500'000) << out.toStdString();
        EXPECT_EQ(identify(out, QStringLiteral("%m")), QStringLiteral("JPEG"));
    }
    for (int i = 0; i < sources.size(); ++i)
        EXPECT_EQ(digest(sources[i]), before[i]);
}

TEST_F(ImageScreens, CompressOptionsSetACustomSizeHeicAndNoLocation)
{
    open(QStringLiteral("image.compress"));
    const QString source = ImageFixtures::makeJpeg(path(QStringLiteral("gps.jpg")), {.gps = true}, QSize(640, 480));
    dropPictures({source});
    EXPECT_EQ(mainTitle(), QStringLiteral("Compress anyway")); // already far under the target
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    auto *target = panel->findChild<LabeledSlider *>(QStringLiteral("compressImageInspector.target"));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->valueText(), QStringLiteral("500 KB"));
    // The four moves cover the change of unit at 1000 KB, both ends of the range, and last the
    // value the batch runs with. The 750 set at the end is what the size check on the output
    // relies on.
    slide(target, 1000, 50, 5000, 10);
    EXPECT_EQ(target->valueText(), QStringLiteral("1 MB"));
    slide(target, 5000, 50, 5000, 10);
    EXPECT_EQ(target->valueText(), QStringLiteral("5 MB"));
    slide(target, 50, 50, 5000, 10);
    EXPECT_EQ(target->valueText(), QStringLiteral("50 KB"));
    slide(target, 750, 50, 5000, 10);
    EXPECT_EQ(model->toolModel<ImageCompressModel>(ToolIds::imageCompress)->options().targetKB, 750);
    // The strip follows the panel: a size set on the slider moves the tile selection from 500 to
    // custom.
    EXPECT_EQ(shown<PresetTiles>(QStringLiteral("presetTiles"))->selection(), QStringLiteral("custom"));

    auto *format = panel->findChild<pv::Segmented *>(QStringLiteral("compressImageInspector.format"));
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->segment(QStringLiteral("png")), nullptr); // never offered for a size target
    // Whether HEIC can be written depends on the helpers on this computer. Without it the format
    // stays at JPEG, and the check on the output's type further down takes its other branch.
    const bool heic = ImageFormats::writable(services->helperPrograms()).contains(ImageFormat::heic);
    if (heic)
        click(format->segment(QStringLiteral("heic")));
    auto *gps = panel->findChild<pv::Switch *>(QStringLiteral("compressImageInspector.stripGPS"));
    ASSERT_NE(gps, nullptr);
    EXPECT_EQ(spoken(gps), QStringLiteral("Remove location data"));
    // A click flips the switch, so the check after it also relies on the switch starting off.
    click(gps);
    EXPECT_TRUE(model->toolModel<ImageCompressModel>(ToolIds::imageCompress)->options().stripGPS);
    closeOptions();

    startWithKeys();
    ASSERT_TRUE(finishes(model->toolModel<ImageCompressModel>(ToolIds::imageCompress)->runner()));
    const QStringList written = outputs(model->toolModel<ImageCompressModel>(ToolIds::imageCompress)->runner());
    ASSERT_EQ(written.size(), 1);
    EXPECT_LE(QFileInfo(written.first()).size(), 750'000);
    QFile head(written.first());
    ASSERT_TRUE(head.open(QIODevice::ReadOnly));
    const QByteArray start = head.read(32);
    // A HEIC file starts with a box whose bytes 4 to 7 spell "ftyp", followed by its brands, so
    // the first 32 bytes are enough to tell the type without decoding the picture.
    if (heic)
        EXPECT_TRUE(start.mid(4, 4) == "ftyp" && (start.contains("heic") || start.contains("mif1"))) << start.toHex().toStdString();
    else
        EXPECT_EQ(identify(written.first(), QStringLiteral("%m")), QStringLiteral("JPEG"));
    EXPECT_FALSE(ImageFixtures::hasAnyLocation(written.first()));
    // The source must still have its location. This shows both that it was left alone and that
    // there was a location to remove in the first place.
    EXPECT_TRUE(ImageFixtures::hasAnyLocation(source));
}

// Without the WebP helper the picker offers no WebP; the strip's tiles still show all four formats.
TEST_F(ImageScreens, FormatsFollowTheHelpersOnThisComputer)
{
    // formats() gets the list of writable formats directly, so this check gives the same result
    // whatever is installed. PNG is dropped and the order of the rest is kept.
    EXPECT_EQ(CompressImageInspector::formats({ImageFormat::jpeg, ImageFormat::png, ImageFormat::heic}),
              (QList<ImageFormat>{ImageFormat::jpeg, ImageFormat::heic}));
    open(QStringLiteral("image.convert"));
    dropPictures({solidPng(QStringLiteral("one.png"), Qt::red, {40, 30})});
    for (const char *id : {"jpeg", "png", "heic", "webp"})
        EXPECT_NE(shown<QWidget>(QStringLiteral("presetTiles.") + QLatin1String(id)), nullptr) << id;
}

TEST_F(ImageScreens, ConvertToPngIsLosslessAndPixelEqual)
{
    open(QStringLiteral("image.convert"));
    const QStringList sources{ImageFixtures::makeJpeg(path(QStringLiteral("p1.jpg"))), ImageFixtures::makeJpeg(path(QStringLiteral("p2.jpg")))};
    // The decoded sources, as the converter reads them, to compare the outputs with.
    QStringList decoded;
    for (const QString &source : sources) {
        // replace() changes the string it is called on, so it works on a copy: p1.jpg stays in
        // `sources` and p1-decoded.png goes into `decoded`.
        decoded << QString(source).replace(QStringLiteral(".jpg"), QStringLiteral("-decoded.png"));
        ASSERT_TRUE(QImage(source).save(decoded.last()));
    }
    dropPictures(sources);
    // These are the settings before anything is chosen: JPEG at 85%. The same caption turns to
    // "Lossless" once the PNG tile is clicked.
    EXPECT_EQ(figureValue(), QStringLiteral("JPEG"));
    EXPECT_EQ(figureCaption(), QStringLiteral("85% quality"));
    EXPECT_EQ(mainTitle(), QStringLiteral("Convert 2 images"));
    clickTile(QStringLiteral("png"));
    EXPECT_EQ(figureCaption(), QStringLiteral("Lossless"));
    EXPECT_EQ(jobStage()->workingTitle(), QStringLiteral("Converting to PNG"));
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    // The slider still exists for PNG but is hidden. isVisibleTo() asks whether it would show if
    // the panel did, so the answer does not depend on the panel itself being on screen.
    EXPECT_FALSE(panel->findChild<LabeledSlider *>(QStringLiteral("convertInspector.quality"))->isVisibleTo(panel));
    closeOptions();

    startWithKeys();
    ASSERT_TRUE(finishes(model->toolModel<ImageConvertModel>(ToolIds::imageConvert)->runner()));
    const QStringList written = outputs(model->toolModel<ImageConvertModel>(ToolIds::imageConvert)->runner());
    ASSERT_EQ(written.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(identify(written[i], QStringLiteral("%m")), QStringLiteral("PNG"));
        // ImageMagick's own comparison: no pixel differs from the decoded source.
        const ExternalTools::Result compare = ExternalTools::run(
            QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), decoded[i], written[i], QStringLiteral("null:")});
        // compare prints its count of differing pixels on standard error, not on standard output,
        // and "null:" throws away the difference picture it would otherwise write.
        EXPECT_EQ(QString::fromUtf8(compare.standardError).trimmed(), QStringLiteral("0"));
    }
}

TEST_F(ImageScreens, ConvertQualitySliderReachesTheEncoder)
{
    open(QStringLiteral("image.convert"));
    dropPictures({noisyJpeg(QStringLiteral("q.jpg"), {200, 150})});
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    auto *quality = panel->findChild<LabeledSlider *>(QStringLiteral("convertInspector.quality"));
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->valueText(), QStringLiteral("85%"));
    // The free slider moves in thousandths of its range: the first position past 0.3.
    slide(quality, 0.301, 0.1, 1.0, std::nullopt);
    // 0.301 lies 223.3 thousandths of the way from 0.1 to 1.0. Position 223 stands for 0.3007,
    // which reads as 30%.
    EXPECT_EQ(quality->valueText(), QStringLiteral("30%"));
    EXPECT_EQ(figureCaption(), QStringLiteral("30% quality"));
    closeOptions();
    startWithKeys();
    ASSERT_TRUE(finishes(model->toolModel<ImageConvertModel>(ToolIds::imageConvert)->runner()));
    const QStringList written = outputs(model->toolModel<ImageConvertModel>(ToolIds::imageConvert)->runner());
    ASSERT_EQ(written.size(), 1);
    // JPEG files don't store their quality. identify estimates it from the quantisation tables,
    // hence the margin of 2.
    EXPECT_NEAR(identify(written.first(), QStringLiteral("%Q")).toInt(), 30, 2);
}

TEST_F(ImageScreens, ConvertToWebPWithAndWithoutItsHelper)
{
    open(QStringLiteral("image.convert"));
    dropPictures({solidPng(QStringLiteral("w.png"), Qt::blue, {64, 48})});
    clickTile(QStringLiteral("webp"));
    // Checked before the skip, because the tile has to set the format even on a computer that
    // can't write WebP.
    EXPECT_EQ(model->toolModel<ImageConvertModel>(ToolIds::imageConvert)->options().format, ImageFormat::webp);
    if (!ImageFormats::writable(services->helperPrograms()).contains(ImageFormat::webp))
        GTEST_SKIP() << "cwebp is not installed here";
    startWithKeys();
    ASSERT_TRUE(finishes(model->toolModel<ImageConvertModel>(ToolIds::imageConvert)->runner()));
    ASSERT_EQ(outputs(model->toolModel<ImageConvertModel>(ToolIds::imageConvert)->runner()).size(), 1);
    EXPECT_EQ(identify(outputs(model->toolModel<ImageConvertModel>(ToolIds::imageConvert)->runner()).first(), QStringLiteral("%m")), QStringLiteral("WEBP"));

    // Without the helper, every file fails with the helper's sentence.
    model->toolModel<ImageConvertModel>(ToolIds::imageConvert)->setHelperPrograms(HelperPrograms(QStringList{path(QStringLiteral("no-helpers"))}));
    // Started on the model directly, with the same file still queued, after the helpers were
    // swapped for a path this test never creates.
    model->toolModel<ImageConvertModel>(ToolIds::imageConvert)->start(model->files());
    ASSERT_TRUE(finishes(model->toolModel<ImageConvertModel>(ToolIds::imageConvert)->runner()));
    const QList<JobRunner::Item> items = model->toolModel<ImageConvertModel>(ToolIds::imageConvert)->runner()->items();
    // One item and not two: the runner lists the second batch only, so the failed state below
    // can't be mixed up with the first batch's success.
    ASSERT_EQ(items.size(), 1);
    ASSERT_TRUE(items.first().state.isFailed());
    EXPECT_EQ(items.first().state.message(),
              QStringLiteral("WebP needs Pellovane's libwebp helper, which isn't installed yet."));
}

TEST_F(ImageScreens, ResizeTilesNoteAndOutputs)
{
    open(QStringLiteral("image.resize"));
    ASSERT_TRUE(dynamic_cast<ResizeImageStage *>(stage()));
    dropPictures({ImageFixtures::makeJpeg(path(QStringLiteral("big.jpg")), {}, QSize(4032, 3024))});
    // The longest side goes to 1920 and the other follows in proportion: 3024 × 1920 / 4032 =
    // 1440.
    EXPECT_EQ(figureValue(), QStringLiteral("1920 × 1440"));
    EXPECT_EQ(figureCaption(), QStringLiteral("from 4032 × 3024"));
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(label(QStringLiteral("resizeImageInspector.note")), QStringLiteral("4032 × 3024 → 1920 × 1440"));
    closeOptions();
    startWithKeys();
    ASSERT_TRUE(finishes(model->toolModel<ImageResizeModel>(ToolIds::imageResize)->runner()));
    EXPECT_EQ(identify(outputs(model->toolModel<ImageResizeModel>(ToolIds::imageResize)->runner()).first(), QStringLiteral("%wx%h")), QStringLiteral("1920x1440"));
    // The same runner serves the second batch, so the finished one is cleared before other sizes
    // are tried.
    model->toolModel<ImageResizeModel>(ToolIds::imageResize)->runner()->reset();
    settle();

    clickTile(QStringLiteral("half"));
    EXPECT_EQ(model->toolModel<ImageResizeModel>(ToolIds::imageResize)->options().mode, ImageResizeMode::percentage);
    // Half of each side: 4032 / 2 = 2016 and 3024 / 2 = 1512.
    EXPECT_EQ(figureValue(), QStringLiteral("2016 × 1512"));
    clickTile(QStringLiteral("1080"));
    panel = openOptions();
    ASSERT_NE(panel, nullptr);
    auto *side = panel->findChild<QComboBox *>(QStringLiteral("resizeImageInspector.side"));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->currentText(), QStringLiteral("1080 px"));
    // 1080 comes from a tile and is not among the picker's six regular sizes, so it is listed as a
    // seventh row while it is the chosen one.
    EXPECT_EQ(side->count(), 7);
    // Found by its data and not by its row number, since the extra row can shift the others. An
    // unknown size would give -1, and the check on longestSide would then fail.
    side->setCurrentIndex(side->findData(640));
    // setCurrentIndex() does not emit activated, which Qt sends only when a person picks a row, so
    // the test sends it itself.
    Q_EMIT side->activated(side->currentIndex());
    settle();
    EXPECT_EQ(model->toolModel<ImageResizeModel>(ToolIds::imageResize)->options().longestSide, 640);
    EXPECT_EQ(side->count(), 6); // the extra row goes once another size is chosen
    closeOptions();
    startWithKeys();
    ASSERT_TRUE(finishes(model->toolModel<ImageResizeModel>(ToolIds::imageResize)->runner()));
    // 3024 × 640 / 4032 = 480, so the size picked in the panel, and not the tile's 1080, reached
    // the output.
    EXPECT_EQ(identify(outputs(model->toolModel<ImageResizeModel>(ToolIds::imageResize)->runner()).first(), QStringLiteral("%wx%h")), QStringLiteral("640x480"));
}

TEST_F(ImageScreens, ResizeWithoutTheCapEnlargesAtTheChosenQuality)
{
    open(QStringLiteral("image.resize"));
    // Smaller than the 1920 target on purpose: only a picture below the target can show whether
    // the cap on enlarging is off.
    dropPictures({noisyJpeg(QStringLiteral("small.jpg"), {1280, 960})});
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    // The switch starts on, so one click turns the cap off.
    click(panel->findChild<pv::Switch *>(QStringLiteral("resizeImageInspector.dontEnlarge")));
    EXPECT_FALSE(model->toolModel<ImageResizeModel>(ToolIds::imageResize)->options().dontEnlarge);
    // 0.5 is eight steps of 0.05 above the minimum of 0.1, so it falls on a stop of the slider and
    // the option can be compared with it directly.
    slide(panel->findChild<LabeledSlider *>(QStringLiteral("resizeImageInspector.quality")), 0.5, 0.1, 1.0, 0.05);
    EXPECT_DOUBLE_EQ(model->toolModel<ImageResizeModel>(ToolIds::imageResize)->options().quality, 0.5);
    closeOptions();
    startWithKeys();
    ASSERT_TRUE(finishes(model->toolModel<ImageResizeModel>(ToolIds::imageResize)->runner()));
    const QString out = outputs(model->toolModel<ImageResizeModel>(ToolIds::imageResize)->runner()).first();
    // Enlarged by half: 1280 × 1.5 = 1920 and 960 × 1.5 = 1440.
    EXPECT_EQ(identify(out, QStringLiteral("%wx%h")), QStringLiteral("1920x1440"));
    EXPECT_NEAR(identify(out, QStringLiteral("%Q")).toInt(), 50, 2);
}

TEST_F(ImageScreens, MetadataLocationThenEverything)
{
    open(QStringLiteral("image.stripMetadata"));
    // Orientation 6 means the stored pixels need a quarter turn clockwise to look right. The
    // location, the camera and the turn are all set so that each of the two scopes has something
    // to remove or to keep.
    const QString source = ImageFixtures::makeJpeg(path(QStringLiteral("cam.jpg")), {.orientation = 6, .gps = true,
                                                                                    .cameraModel = QStringLiteral("Model X")});
    dropPictures({source});
    EXPECT_EQ(figureValue(), QStringLiteral("Same photo"));
    EXPECT_EQ(mainTitle(), QStringLiteral("Clean"));
    EXPECT_EQ(jobStage()->workingTitle(), QStringLiteral("Removing the location"));
    startWithKeys();
    ASSERT_TRUE(finishes(model->toolModel<StripMetadataModel>(ToolIds::imageStripMetadata)->runner()));
    const QString located = outputs(model->toolModel<StripMetadataModel>(ToolIds::imageStripMetadata)->runner()).first();
    EXPECT_FALSE(ImageFixtures::hasAnyLocation(located));
    // The first scope removes the location only: the camera's make has to survive, or the batch
    // removed too much.
    EXPECT_TRUE(ImageFixtures::exivValue(located, QStringLiteral("Exif.Image.Make")).has_value());
    model->toolModel<StripMetadataModel>(ToolIds::imageStripMetadata)->runner()->reset();
    settle();

    clickTile(QStringLiteral("all"));
    EXPECT_EQ(figureCaption(), QStringLiteral("No camera, place or date"));
    EXPECT_EQ(jobStage()->workingTitle(), QStringLiteral("Removing the metadata"));
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    // The tile was clicked on the strip, and the panel opened afterwards has to show the same
    // scope.
    EXPECT_EQ(panel->findChild<pv::Segmented *>(QStringLiteral("stripMetadataInspector.scope"))->selection(), QStringLiteral("all"));
    closeOptions();
    startWithKeys();
    ASSERT_TRUE(finishes(model->toolModel<StripMetadataModel>(ToolIds::imageStripMetadata)->runner()));
    const QString clean = outputs(model->toolModel<StripMetadataModel>(ToolIds::imageStripMetadata)->runner()).first();
    // No Exif tag at all may be left, and that includes the orientation.
    EXPECT_TRUE(ImageFixtures::exivTags(clean).isEmpty());
    QImage shown(clean);
    // With the orientation tag gone, nothing tells a viewer to turn the picture, so the pixels
    // themselves must have been turned before the tags were dropped.
    EXPECT_TRUE(ImageFixtures::isUprightPicture(shown));
}

} // namespace
