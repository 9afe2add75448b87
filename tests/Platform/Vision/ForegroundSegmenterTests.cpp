/*
 * Checks how the background model is found, loaded and run. The tests for finding and loading use
 * files written to the sandbox and need no real model. The tests that run the model ask model()
 * for its path first and skip themselves when there is none. Failures to load arrive as
 * VisionError and a stopped run as Cancelled, so each test catches just the type it expects.
 */
#include "Platform/Vision/ForegroundSegmenter.h"
#include "Platform/Vision/VisionModelFiles.h"

#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <thread>

namespace {

class ForegroundSegmenterTest : public TestSandbox {
protected:
    // The model linked beside the test program by the build when scripts/fetch-vision-models has run.
    static std::optional<QString> model()
    {
        // An unsupported build and a missing file both end as an empty optional, so callers have a
        // single condition to skip on.
        if (!ForegroundSegmenter::isSupported())
            return std::nullopt;
        return VisionModelFiles().backgroundModel();
    }
};

TEST_F(ForegroundSegmenterTest, ModelFilesAreFoundOnlyWhereTheyAre)
{
    EXPECT_EQ(VisionModelFiles(QStringList{root()}).backgroundModel(), std::nullopt);
    // The content does not matter here, as the file is only looked up and never loaded.
    writeFile(QStringLiteral("models/isnet-medium-fp16.onnx"), "x");
    // The first folder does not exist, so the lookup must carry on to the second.
    const VisionModelFiles files({path(QStringLiteral("none")), path(QStringLiteral("models"))});
    EXPECT_EQ(files.backgroundModel(), QDir(path(QStringLiteral("models"))).filePath(QStringLiteral("isnet-medium-fp16.onnx")));
}

TEST_F(ForegroundSegmenterTest, AMissingOrBrokenModelFailsToLoadWithTheReason)
{
    const QString broken = writeFile(QStringLiteral("broken.onnx"), "not a model at all");
    for (const QString &file : {path(QStringLiteral("missing.onnx")), broken}) {
        try {
            ForegroundSegmenter segmenter(file);
            // Reached only when the constructor did not throw; without it a silent success would
            // pass the test.
            ADD_FAILURE() << "loaded " << file.toStdString();
        } catch (const VisionError &error) {
            EXPECT_FALSE(error.detail().isEmpty());
            EXPECT_TRUE(error.operation().contains(file));
        }
    }
}

TEST_F(ForegroundSegmenterTest, MasksTheDiscsAndNotTheGreyAround)
{
    const std::optional<QString> file = model();
    if (!file)
        GTEST_SKIP() << "no background model or ONNX Runtime in this build (scripts/fetch-vision-models)";
    const ForegroundSegmenter segmenter(*file);
    const QImage image = ImageFixtures::discsOnGrey();
    const QImage mask = segmenter.mask(image, CancelToken::none());
    ASSERT_EQ(mask.size(), image.size());
    ASSERT_EQ(mask.format(), QImage::Format_Grayscale8);
    // Reads one byte per pixel, which holds only because the format was asserted to be Grayscale8
    // just before.
    const auto at = [&](int x, int y) { return int(mask.constScanLine(y)[x]); };
    // The first two points lie on the discs; (325, 240) lies in the gap between them and the other
    // two near the corners.
    EXPECT_GT(at(170, 240), 200);
    EXPECT_GT(at(480, 240), 200);
    EXPECT_LT(at(20, 20), 50);
    EXPECT_LT(at(325, 240), 50);
    EXPECT_LT(at(620, 460), 50);
}

TEST_F(ForegroundSegmenterTest, ACancelledTokenStopsTheRun)
{
    const std::optional<QString> file = model();
    if (!file)
        GTEST_SKIP() << "no background model or ONNX Runtime in this build (scripts/fetch-vision-models)";
    const ForegroundSegmenter segmenter(*file);
    CancelToken cancel;
    const QImage image = ImageFixtures::discsOnGrey();
    bool cancelled = false;
    // Whether the token fires before the run starts or while the runtime works, the run ends cancelled.
    std::thread run([&] {
        try {
            // Only Cancelled is caught: any other exception leaving the thread's function would
            // terminate the whole test program.
            segmenter.mask(image, cancel);
        } catch (const Cancelled &) {
            cancelled = true;
        }
    });
    cancel.cancel();
    // The join comes before `cancelled` is read, so the thread's write is visible without an
    // atomic, and before the captured locals go out of scope.
    run.join();
    EXPECT_TRUE(cancelled);
}

} // namespace
