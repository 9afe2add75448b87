/*
 * Pins down how the chosen aspect, the crop box and the output size move together. The crop is
 * kept as fractions of the frame, while the output size is in pixels worked out from the display
 * size passed in. Aspect choices, typed options, size syncs and file preparation act on the same
 * options value, so the order of calls decides the result, and expectCrop compares crop and size
 * in one go. The last test exports a clip and measures the video that comes out.
 */
#include "App/ToolModels/ResizeCropModel.h"
#include "BatchModelChecks.h"
#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace BatchModelChecks;

namespace {

// The crop edges are compared with EXPECT_DOUBLE_EQ, which tolerates rounding in the last bits,
// while the pixel size must match exactly. The name goes into the failure text to tell the table
// rows and stages apart.
void expectCrop(const ResizeCropModel &model, QRectF crop, QSize output, const char *name)
{
    const QRectF actual = model.options().cropNorm;
    EXPECT_DOUBLE_EQ(actual.x(), crop.x()) << name;
    EXPECT_DOUBLE_EQ(actual.y(), crop.y()) << name;
    EXPECT_DOUBLE_EQ(actual.width(), crop.width()) << name;
    EXPECT_DOUBLE_EQ(actual.height(), crop.height()) << name;
    EXPECT_EQ(QSize(model.options().outputWidth, model.options().outputHeight), output) << name;
}

TEST(ResizeCropModel, StartsWithTheWholeFrameAndNoSize)
{
    ResizeCropModel model;
    EXPECT_EQ(model.options().aspect, CropAspect::original);
    expectCrop(model, QRectF(0, 0, 1, 1), QSize(0, 0), "start");
    EXPECT_FALSE(model.options().resizeEnabled);
    EXPECT_FALSE(model.preparedFileID().has_value());
    EXPECT_EQ(model.runner()->parent(), &model);
}

// One call to setAspect; an empty displaySize means the aspect is picked while the frame size is
// still unknown.
struct AspectStep {
    CropAspect aspect;
    std::optional<QSizeF> displaySize;
};

// A row of the table: the steps run in order on one model, and the crop and output describe the
// state after the last of them. With resizeEnabled, a typed size of 640 by 360 is in place before
// the first step.
struct AspectCase {
    const char *name;
    QList<AspectStep> steps;
    QRectF crop;
    QSize output;
    bool resizeEnabled = false;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// the raw bytes of the struct.
void PrintTo(const AspectCase &c, std::ostream *os)
{
    *os << c.name;
}

class ResizeCropAspect : public ::testing::TestWithParam<AspectCase> {};

TEST_P(ResizeCropAspect, GivesTheCropAndOutputSize)
{
    ResizeCropModel model;
    if (GetParam().resizeEnabled) {
        ResizeCropOptions typed;
        typed.resizeEnabled = true;
        typed.outputWidth = 640;
        typed.outputHeight = 360;
        model.setOptions(typed);
    }
    for (const AspectStep &step : GetParam().steps)
        model.setAspect(step.aspect, step.displaySize);
    // The aspect is stored even in the rows where no usable display size lets the crop follow it.
    EXPECT_EQ(model.options().aspect, GetParam().steps.last().aspect);
    expectCrop(model, GetParam().crop, GetParam().output, GetParam().name);
}

const QSizeF landscape(1920, 1080);
const QSizeF portrait(1080, 1920);

// On 1920 by 1080 a square is 1080 / 1920 = 0.5625 wide, leaving (1 - 0.5625) / 2 = 0.21875 on
// either side. For 9:16 the crop keeps the exact 607.5 / 1920 = 0.31640625 and just the output
// size is rounded. Output sides come out even: 1079 drops to 1078 and 1 is raised to 2. Choosing
// free replaces a box that spans the frame's height with a centred one of 0.8, so 1536 by 864, but
// leaves a box that is already inset alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResizeCropAspect,
    ::testing::Values(
        AspectCase{"square", {{CropAspect::r1x1, landscape}}, QRectF(0.21875, 0, 0.5625, 1), QSize(1080, 1080)},
        // 607.5 pixels round up to 608.
        AspectCase{"nineBySixteen", {{CropAspect::r9x16, landscape}}, QRectF(0.341796875, 0, 0.31640625, 1),
                   QSize(608, 1080)},
        AspectCase{"fourByFive", {{CropAspect::r4x5, landscape}}, QRectF(0.275, 0, 0.45, 1), QSize(864, 1080)},
        AspectCase{"sixteenByNineOnPortrait", {{CropAspect::r16x9, portrait}}, QRectF(0, 0.341796875, 1, 0.31640625),
                   QSize(1080, 608)},
        AspectCase{"originalAfterSquare", {{CropAspect::r1x1, landscape}, {CropAspect::original, landscape}},
                   QRectF(0, 0, 1, 1), QSize(1920, 1080)},
        AspectCase{"originalOnAnOddFrame", {{CropAspect::original, QSizeF(1079, 1)}}, QRectF(0, 0, 1, 1),
                   QSize(1078, 2)},
        AspectCase{"ratioWithoutADisplaySize", {{CropAspect::r1x1, std::nullopt}}, QRectF(0, 0, 1, 1), QSize(0, 0)},
        AspectCase{"ratioWithAnEmptyDisplaySize", {{CropAspect::r1x1, QSizeF(0, 1080)}}, QRectF(0, 0, 1, 1),
                   QSize(0, 0)},
        AspectCase{"ratioWithoutSizeKeepsTheLastCrop", {{CropAspect::r1x1, landscape}, {CropAspect::r9x16, {}}},
                   QRectF(0.21875, 0, 0.5625, 1), QSize(1080, 1080)},
        AspectCase{"freeFromTheWholeFrame", {{CropAspect::free, landscape}}, QRectF(0.1, 0.1, 0.8, 0.8),
                   QSize(1536, 864)},
        AspectCase{"freeTwiceKeepsTheBox", {{CropAspect::free, std::nullopt}, {CropAspect::free, std::nullopt}},
                   QRectF(0.1, 0.1, 0.8, 0.8), QSize(0, 0)},
        AspectCase{"freeAfterARatioSpanningTheHeight",
                   {{CropAspect::r1x1, landscape}, {CropAspect::free, landscape}}, QRectF(0.1, 0.1, 0.8, 0.8),
                   QSize(1536, 864)},
        AspectCase{"typedSizeStays", {{CropAspect::r1x1, landscape}}, QRectF(0.21875, 0, 0.5625, 1), QSize(640, 360),
                   true}),
    [](const ::testing::TestParamInfo<AspectCase> &info) { return std::string(info.param.name); });

TEST(ResizeCropModel, SyncingTheOutputSizeFollowsTheCropOnlyWhileResizingIsOff)
{
    ResizeCropModel model;
    model.setAspect(CropAspect::r1x1, landscape);
    // The crop fractions stay as they are and the size is recomputed for the new frame: 0.5625 of
    // 1280 is 720, and the full height is 720.
    model.syncOutputSize(QSizeF(1280, 720));
    expectCrop(model, QRectF(0.21875, 0, 0.5625, 1), QSize(720, 720), "resizing off");

    // Starting from the model's current options keeps the square crop, so the typed size and the
    // switch are what changes.
    ResizeCropOptions typed = model.options();
    typed.resizeEnabled = true;
    typed.outputWidth = 500;
    typed.outputHeight = 500;
    model.setOptions(typed);
    // With resizing off, this frame would give 1080 by 1080; the typed 500 by 500 must win
    // instead.
    model.syncOutputSize(landscape);
    expectCrop(model, QRectF(0.21875, 0, 0.5625, 1), QSize(500, 500), "resizing on");
}

TEST(ResizeCropModel, AnnouncesOnlyChanges)
{
    ResizeCropModel model;
    QSignalSpy changed(&model, &ResizeCropModel::optionsChanged);
    // Equal to the options the model starts with, so it emits nothing. The single signal counted
    // below comes from the sync, which raises the output size from 0 by 0.
    model.setOptions(ResizeCropOptions{});
    model.syncOutputSize(QSizeF(0, 0)); // an unknown frame still gives the smallest even size
    EXPECT_EQ(changed.count(), 1);
    model.setAspect(CropAspect::r1x1, landscape);
    EXPECT_EQ(changed.count(), 2);
    // Both calls lead to the options already held, so neither adds to the count.
    model.setAspect(CropAspect::r1x1, landscape);
    model.syncOutputSize(landscape);
    EXPECT_EQ(changed.count(), 2);
}

TEST(ResizeCropModel, PreparingAnotherFileStartsOverAndTheSameFileKeepsItsCrop)
{
    ResizeCropModel model;
    QSignalSpy prepared(&model, &ResizeCropModel::preparedFileIDChanged);
    const FileItem first = absentFile(QStringLiteral("first.mp4"));
    const FileItem second = absentFile(QStringLiteral("second.mp4"));

    model.prepare(first);
    model.setAspect(CropAspect::r1x1, landscape);
    const ResizeCropOptions cropped = model.options();
    model.prepare(first);
    EXPECT_EQ(model.options(), cropped);
    EXPECT_EQ(model.preparedFileID(), first.id);
    EXPECT_EQ(prepared.count(), 1);

    // Preparing nothing drops the file's id but leaves the options untouched; the reset happens
    // when the next file is prepared.
    model.prepare(std::nullopt);
    EXPECT_FALSE(model.preparedFileID().has_value());
    EXPECT_EQ(model.options(), cropped);

    model.prepare(first);
    // The same file as before counts as a new one here, because its id was forgotten by the call
    // with std::nullopt.
    EXPECT_EQ(model.options(), ResizeCropOptions{});
    model.setAspect(CropAspect::r1x1, landscape);
    model.prepare(second);
    EXPECT_EQ(model.preparedFileID(), second.id);
    EXPECT_EQ(model.options().aspect, CropAspect::original);
    expectCrop(model, QRectF(0, 0, 1, 1), QSize(0, 0), "another file");
    // The four signals are for the first file, none, the first file again and the second one;
    // preparing the first file twice in a row added nothing.
    EXPECT_EQ(prepared.count(), 4);
}

TEST(ResizeCropModel, AShapeChosenBeforeTheSizeIsKnownIsCroppedWhenItArrives)
{
    ResizeCropModel model;
    model.prepare(absentFile(QStringLiteral("early.mp4")));
    model.setAspect(CropAspect::r9x16, std::nullopt);
    expectCrop(model, QRectF(0, 0, 1, 1), QSize(0, 0), "stored only");
    // The stored 9:16 choice is now applied to the frame, with the same result as choosing it with
    // the size known.
    model.displaySizeKnown(QSizeF(1920, 1080));
    expectCrop(model, QRectF(0.341796875, 0, 0.31640625, 1), QSize(608, 1080), "on arrival");

    // Once placed, a later look at the size leaves the user's box alone.
    ResizeCropOptions dragged = model.options();
    // The box slides from 0.341796875 to the left edge and keeps its width. Applying the ratio
    // again would centre it, so the comparison below would catch that.
    dragged.cropNorm.moveLeft(0);
    model.setOptions(dragged);
    model.displaySizeKnown(QSizeF(1920, 1080));
    EXPECT_EQ(model.options(), dragged);
}

class ResizeCropRun : public TestSandbox {};

TEST_F(ResizeCropRun, ExportsTheClipWithTheCropItStartedWith)
{
    ResizeCropModel model;
    const FileItem clip = existingFile(MediaFixtures::h264WithAudio());
    model.prepare(clip);
    // A square on 160 by 120 is 120 by 120 pixels, which the stream of the output file has to show
    // in the end.
    model.setAspect(CropAspect::r1x1, QSizeF(160, 120));
    model.start(clip);
    // Changed after the start on purpose: a batch that read the model's live options would export
    // 160 by 120.
    model.setAspect(CropAspect::original, QSizeF(160, 120));
    model.start(clip); // ignored: the batch runs
    ASSERT_EQ(model.runner()->items().size(), 1);

    ASSERT_TRUE(waitUntilFinished(*model.runner()));
    const QString output = singleOutput(*model.runner());
    ASSERT_FALSE(output.isEmpty());
    EXPECT_TRUE(QFileInfo(output).fileName().endsWith(QStringLiteral(" cropped.mp4")));
    const QJsonObject stream = ExternalTools::firstStream(output, QStringLiteral("video"));
    EXPECT_EQ(stream.value(QStringLiteral("width")).toInt(), 120);
    EXPECT_EQ(stream.value(QStringLiteral("height")).toInt(), 120);
}

} // namespace
