/*
 * Watermarks small generated pictures with ImageWatermarker and reads the results back to check
 * pixels, file type, metadata and error messages. The fixture builds plain PNGs and specs; run()
 * hands back the output path, while failure() turns a ToolError into its text. Expected pixels
 * come from fractions of the picture's size, so changing a size or a default placement moves the
 * points to probe. The last tests turn to WatermarkImageJob: its output name, progress and copy of
 * the spec.
 */
#include "Tools/Images/Watermark/ImageWatermarker.h"
#include "Tools/Images/Watermark/WatermarkImageJob.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Imaging/ImageFile.h"
#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"
#include "ImageToolTestSupport.h"
#include "Tools/Shared/WatermarkGraphics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using ImageFixtures::Tags;

// Compares red, green and blue one by one and still accepts a difference equal to the tolerance:
// at 2, 126 passes for 128 and 125 does not. Alpha is left out, so a test about transparency has
// to read it separately.
bool near(const QColor &actual, const QColor &expected, int tolerance)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
           && std::abs(actual.green() - expected.green()) <= tolerance
           && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// The bounding box of near-white pixels: the drawn text.
QRect whiteInk(const QImage &image)
{
    // Starts as a null rectangle, which united() ignores, so the first matching pixel becomes the
    // whole box. With no match it stays null, and isEmpty() tells the caller that no text was
    // found.
    QRect box;
    // At tolerance 40 a pixel counts when red, green and blue are at least 215. Faint edges of the
    // letters are dropped, so the box can be slightly smaller than the drawn text.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), Qt::white, 40))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

class ImageWatermarkerTests : public TestSandbox {
protected:
    QString solidPng(const QString &name, QSize size, const QColor &color) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString file = path(name);
        EXPECT_TRUE(ImageFixtures::writeImage(image, file, "png"));
        return file;
    }

    WatermarkSpec logoSpec(const QString &logo, double opacity = 1.0) const
    {
        WatermarkSpec spec;
        spec.logoEnabled = true;
        spec.logoURL = QUrl::fromLocalFile(logo);
        spec.logoPlacement.opacity = opacity;
        return spec;
    }

    WatermarkSpec textSpec(const QString &text) const
    {
        WatermarkSpec spec;
        spec.textEnabled = true;
        spec.text = text;
        spec.textPlacement.opacity = 1.0;
        return spec;
    }

    // A ToolError is not caught here: it ends the test as a failure, so a caller that gets the
    // path back knows that the watermarker reported no error.
    QString run(const QString &source, const WatermarkSpec &spec, const QString &outputName)
    {
        const QString output = path(outputName);
        ImageWatermarker::watermark(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output), spec,
                                    ImageToolTestSupport::systemPrograms(), CancelToken::none());
        return output;
    }

    // The file check sits in the catch block, so it runs only for a reported ToolError. A call
    // that succeeds returns "(no error)" and may leave its file behind, which then trips the check
    // in the test's next failing call as well.
    QString failure(const QString &source, const WatermarkSpec &spec,
                    const HelperPrograms &programs = ImageToolTestSupport::systemPrograms())
    {
        const QString output = path(QStringLiteral("failed-output.png"));
        try {
            ImageWatermarker::watermark(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output), spec, programs,
                                        CancelToken::none());
        } catch (const ToolError &error) {
            EXPECT_FALSE(QFileInfo::exists(output)) << "a failed watermark left a file";
            return error.userMessage();
        }
        return QStringLiteral("(no error)");
    }
};

TEST_F(ImageWatermarkerTests, LogoLandsOnTheComputedPixels)
{
    // 400 by 300 with the default logo placement and a square logo: 88 by 88 pixels whose lower-left corner
    // lies at (276, 1) from the bottom-left, so its top-left pixel is (276, 211).
    const QString picture = solidPng(QStringLiteral("grey.png"), QSize(400, 300), QColor(128, 128, 128));
    const QString logo = solidPng(QStringLiteral("logo.png"), QSize(20, 20), QColor(255, 0, 0));
    const QImage out = ImageFile::readStored(run(picture, logoSpec(logo), QStringLiteral("out.png")));
    ASSERT_EQ(out.size(), QSize(400, 300));

    const QColor red(255, 0, 0);
    const QColor grey(128, 128, 128);
    // The square covers x 276 to 363 and y 211 to 298. These points lie at least one pixel inside
    // its edges, and those of the next loop leave at least a one-pixel gap outside them.
    for (const QPoint inside : {QPoint(277, 212), QPoint(362, 297), QPoint(320, 255), QPoint(277, 297)})
        EXPECT_TRUE(near(out.pixelColor(inside), red, 2)) << inside.x() << "," << inside.y();
    for (const QPoint outside : {QPoint(274, 255), QPoint(365, 255), QPoint(320, 209), QPoint(10, 10)})
        EXPECT_TRUE(near(out.pixelColor(outside), grey, 2)) << outside.x() << "," << outside.y();
    // The bottom row: the logo ends one pixel above the bottom edge.
    EXPECT_TRUE(near(out.pixelColor(320, 299), grey, 2));
}

// The logo's width follows the picture's width, and its height follows from its own shape: 0.5 ×
// 400 = 200, then 200 × 10 / 40 = 50. Centred, it covers x 100 to 299 and y 125 to 174.
TEST_F(ImageWatermarkerTests, LogoKeepsItsAspectAndOpacity)
{
    const QString picture = solidPng(QStringLiteral("grey.png"), QSize(400, 300), QColor(128, 128, 128));
    const QString wide = solidPng(QStringLiteral("wide.png"), QSize(40, 10), QColor(255, 0, 0));
    WatermarkSpec spec = logoSpec(wide, 0.5);
    spec.logoPlacement = {0.5, 0.5, 0.5, 0.5}; // 200 by 50, centred
    const QImage out = ImageFile::readStored(run(picture, spec, QStringLiteral("half.png")));
    // Half red over grey: 0.5 × 255 + 0.5 × 128 = 191.5 for red, and 0.5 × 0 + 0.5 × 128 = 64 for
    // green and blue. The second point checks the same blend near the band's top-left corner.
    EXPECT_TRUE(near(out.pixelColor(200, 150), QColor(191, 64, 64), 3));
    EXPECT_TRUE(near(out.pixelColor(102, 127), QColor(191, 64, 64), 3));
    EXPECT_TRUE(near(out.pixelColor(200, 122), QColor(128, 128, 128), 2)); // above the 50-pixel band
    EXPECT_TRUE(near(out.pixelColor(98, 150), QColor(128, 128, 128), 2));  // left of the 200-pixel band
}

TEST_F(ImageWatermarkerTests, TurnedPhotoIsMarkedAsTheViewerSeesIt)
{
    // Upright 160 by 120 stored turned (orientation 6), with camera and location metadata.
    const QString photo = ImageFixtures::makeJpeg(path(QStringLiteral("turned.jpg")),
                                                  Tags{6, true, true, QStringLiteral("Test Camera")});
    const QString logo = solidPng(QStringLiteral("magenta.png"), QSize(16, 16), QColor(255, 0, 255));
    const QString output = run(photo, logoSpec(logo), QStringLiteral("turned watermarked.jpg"));

    // Read as stored, because no orientation tag is left to turn the picture: the pixels
    // themselves have to be upright. The wide tolerance for the logo's colour leaves room for
    // JPEG's lossy coding.
    const QImage out = ImageFile::readStored(output);
    ASSERT_EQ(out.size(), QSize(160, 120));
    // Logo 35.2 pixels square, left edge at 110, bottom edge on the picture's bottom edge.
    EXPECT_TRUE(near(out.pixelColor(127, 102), QColor(255, 0, 255), 40));
    // The top corners lie clear of the logo, which covers part of the bottom right one.
    EXPECT_EQ(ImageFixtures::quadrantAt(out, ImageFixtures::Corner::topLeft), ImageFixtures::Corner::topLeft);
    EXPECT_EQ(ImageFixtures::quadrantAt(out, ImageFixtures::Corner::topRight), ImageFixtures::Corner::topRight);
    EXPECT_EQ(ImageFile::detectType(output), ImageType::jpeg);
    // Nothing of the source's metadata is written.
    EXPECT_EQ(ImageFixtures::exivTags(output).keys(), QStringList());

    // The same from a PNG, whose metadata Qt's reader would otherwise carry along as text chunks.
    const QString pngPhoto = ImageFixtures::makePng(path(QStringLiteral("turned.png")),
                                                    Tags{6, true, true, QStringLiteral("Test Camera")});
    const QString pngOutput = run(pngPhoto, logoSpec(logo), QStringLiteral("turned watermarked.png"));
    EXPECT_EQ(ImageFile::readStored(pngOutput).size(), QSize(160, 120));
    EXPECT_EQ(ImageFixtures::exivTags(pngOutput).keys(), QStringList());
}

TEST_F(ImageWatermarkerTests, TextIsCentredAtItsPlacementAndScalesWithTheHeight)
{
    const QString shortPicture = solidPng(QStringLiteral("short.png"), QSize(400, 300), QColor(40, 40, 40));
    const QString tallPicture = solidPng(QStringLiteral("tall.png"), QSize(400, 600), QColor(40, 40, 40));
    const WatermarkSpec spec = textSpec(QStringLiteral("  HELLO  \n"));

    const QImage onShort = ImageFile::readStored(run(shortPicture, spec, QStringLiteral("short-out.png")));
    const QImage onTall = ImageFile::readStored(run(tallPicture, spec, QStringLiteral("tall-out.png")));
    const QRect shortInk = whiteInk(onShort);
    const QRect tallInk = whiteInk(onTall);
    // Must stop here when no ink was found, because the short picture's box supplies the divisors
    // below.
    ASSERT_FALSE(shortInk.isEmpty());
    ASSERT_FALSE(tallInk.isEmpty());

    // Font size 0.05 × 300 = 15: the layer is the rendered bitmap, centred at (200, 270).
    const auto layer = WatermarkGraphics::textImage(QStringLiteral("HELLO"), 15, RGBAColor::white(), true, false,
                                                    WatermarkFontDesign::system, 360);
    ASSERT_TRUE(layer);
    // Counted from the top, so a centre at 270 is 30 pixels, or 0.1 × 300, above the bottom edge.
    // The ink's own centre is compared across only, since letters need not sit halfway up their
    // layer.
    const QRectF rect =
        WatermarkGraphics::layerRectTopDown(spec.textPlacement, QSizeF(layer->size()), QSizeF(400, 300));
    EXPECT_TRUE(rect.contains(QRectF(shortInk)));
    EXPECT_NEAR(shortInk.center().x(), 200, 2);
    EXPECT_NEAR(rect.center().y(), 270, 1);
    // Twice the height, twice the font size.
    EXPECT_NEAR(double(tallInk.height()) / shortInk.height(), 2.0, 0.25);
    // The tolerance allows for boxes measured in whole pixels: 22 rows against 11 give 2.0, but 22
    // against 12 give 1.83. Both pictures are 400 wide, so the growth comes from the height.
    EXPECT_NEAR(double(tallInk.width()) / shortInk.width(), 2.0, 0.25);
    EXPECT_NEAR(tallInk.center().x(), 200, 2);
}

TEST_F(ImageWatermarkerTests, TransparentPngStaysTransparent)
{
    QImage picture(200, 100, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 60; ++x)
            picture.setPixelColor(x, y, QColor(0, 0, 255));
    const QString source = path(QStringLiteral("clear.png"));
    ASSERT_TRUE(ImageFixtures::writeImage(picture, source, "png"));
    const QString logo = solidPng(QStringLiteral("logo.png"), QSize(10, 10), QColor(255, 0, 0));
    const QString output = run(source, logoSpec(logo), QStringLiteral("clear-out.png"));

    EXPECT_EQ(ImageFile::detectType(output), ImageType::png);
    const QImage out = ImageFile::readStored(output);
    // Exact colours instead of near(): QColor's comparison includes alpha, so blue and red must
    // come back fully opaque, and red drawn over clear pixels must not pick up a backdrop.
    EXPECT_EQ(out.pixelColor(100, 10).alpha(), 0);
    EXPECT_EQ(out.pixelColor(10, 10), QColor(0, 0, 255));
    EXPECT_EQ(out.pixelColor(160, 85), QColor(255, 0, 0));
}

TEST_F(ImageWatermarkerTests, LostLogoWithTextStillMarksTheText)
{
    const QString picture = solidPng(QStringLiteral("dark.png"), QSize(300, 200), QColor(40, 40, 40));
    WatermarkSpec spec = textSpec(QStringLiteral("Mine"));
    spec.logoEnabled = true;
    // This file is never created, so the logo cannot be loaded while the text can still be drawn.
    // run() has to return without a ToolError.
    spec.logoURL = QUrl::fromLocalFile(path(QStringLiteral("deleted-logo.png")));
    const QImage out = ImageFile::readStored(run(picture, spec, QStringLiteral("text-only.png")));
    EXPECT_FALSE(whiteInk(out).isEmpty());
}

TEST_F(ImageWatermarkerTests, FailuresHaveTheirSentencesAndWriteNothing)
{
    const QString picture = solidPng(QStringLiteral("plain.png"), QSize(120, 80), QColor(40, 40, 40));
    const QString logo = solidPng(QStringLiteral("logo.png"), QSize(10, 10), QColor(255, 0, 0));
    const QString read = QStringLiteral("Pellovane couldn't read this image.");

    EXPECT_EQ(failure(picture, WatermarkSpec()), QStringLiteral("Add a logo or some text to use as the watermark."));
    EXPECT_EQ(failure(picture, textSpec(QStringLiteral(" \n "))),
              QStringLiteral("Add a logo or some text to use as the watermark."));
    // A logo that can no longer be read, and no text: not an unmarked copy passed off as done.
    EXPECT_EQ(failure(picture, logoSpec(path(QStringLiteral("deleted.png")))),
              QStringLiteral("Pellovane couldn't read the watermark logo."));
    EXPECT_EQ(failure(picture, logoSpec(writeFile(QStringLiteral("broken-logo.png"), "garbage"))),
              QStringLiteral("Pellovane couldn't read the watermark logo."));
    // Text with nothing visible to draw (a zero-width space) and no logo.
    EXPECT_EQ(failure(picture, textSpec(QString(QChar(0x200B)))),
              QStringLiteral("Pellovane couldn't render the watermark."));

    EXPECT_EQ(failure(path(QStringLiteral("missing.png")), logoSpec(logo)), read);
    EXPECT_EQ(failure(writeFile(QStringLiteral("fake.jpg"), "definitely not a jpeg"), logoSpec(logo)), read);
    // Unreadable before the empty spec is noticed.
    EXPECT_EQ(failure(writeFile(QStringLiteral("fake2.jpg"), "nope"), WatermarkSpec()), read);
    const QString whole = ImageFixtures::makeJpeg(path(QStringLiteral("whole.jpg")));
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The first third keeps the JPEG's opening bytes but not the whole picture, so a check of the
    // file's start alone would let it through.
    EXPECT_EQ(failure(writeFile(QStringLiteral("truncated.jpg"), bytes.left(bytes.size() / 3)), logoSpec(logo)), read);

    // The output path in failure() ends in .png, yet the WebP helper is asked for: the format
    // written follows the source picture, not the output's name.
    const QString webp = path(QStringLiteral("picture.webp"));
    ASSERT_TRUE(ImageFixtures::writeImage(ImageFixtures::uprightPicture(), webp, "webp"));
    // A WebP is written by the WebP encoder's helper program: without it, its own sentence says why.
    EXPECT_EQ(failure(webp, logoSpec(logo), HelperPrograms(QStringList{root()})),
              QStringLiteral("WebP needs Pellovane's libwebp helper, which isn't installed yet."));

    // Called directly because failure() picks its own output path. The picture and logo are
    // readable, so the error comes from the folder that does not exist.
    try {
        ImageWatermarker::watermark(QUrl::fromLocalFile(picture),
                                    QUrl::fromLocalFile(path(QStringLiteral("no/such/folder/out.png"))),
                                    logoSpec(logo), ImageToolTestSupport::systemPrograms(), CancelToken::none());
        ADD_FAILURE() << "no error";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't finish the watermarked image."));
    }
}

TEST_F(ImageWatermarkerTests, SeveralPicturesAtOnceEachGetTheWholeWatermark)
{
    // The runner's light lane watermarks several pictures at the same time: fonts and text layout must
    // hold up on worker threads.
    const QString logo = solidPng(QStringLiteral("logo.png"), QSize(12, 12), QColor(255, 0, 0));
    WatermarkSpec spec = logoSpec(logo);
    spec.textEnabled = true;
    spec.text = QStringLiteral("Shared watermark");
    spec.textPlacement = {0.5, 0.3, 0.1, 1.0};
    QStringList sources;
    for (int i = 0; i < 6; ++i)
        sources << solidPng(QStringLiteral("p%1.png").arg(i), QSize(200, 150), QColor(40, 40, 40));

    std::vector<std::thread> workers;
    std::atomic<int> failures{0};
    for (int i = 0; i < sources.size(); ++i) {
        // i is captured by value because the loop moves on while the worker runs. The other locals
        // are shared by reference and outlive the workers, which are joined below.
        workers.emplace_back([&, i] {
            try {
                // at() never detaches the list; operator[] on this non-const list could, while
                // other workers are reading it.
                ImageWatermarker::watermark(QUrl::fromLocalFile(sources.at(i)),
                                            QUrl::fromLocalFile(path(QStringLiteral("o%1.png").arg(i))), spec,
                                            ImageToolTestSupport::systemPrograms(), CancelToken::none());
            } catch (...) {
                // An exception leaving a thread's function would end the whole process, so it is
                // counted here and checked on the main thread after the joins.
                ++failures;
            }
        });
    }
    // Joining comes before the ASSERT: leaving the test early with a joinable std::thread would
    // call std::terminate.
    for (std::thread &worker : workers)
        worker.join();
    ASSERT_EQ(failures.load(), 0);

    // The first output is checked for text and logo on its own, as six equally unmarked pictures
    // would pass the comparison below. The sources share one size and colour, so their outputs
    // must be identical.
    const QImage first = ImageFile::readStored(path(QStringLiteral("o0.png")));
    EXPECT_FALSE(whiteInk(first).isEmpty());
    EXPECT_TRUE(near(first.pixelColor(160, 127), QColor(255, 0, 0), 2));
    for (int i = 1; i < sources.size(); ++i)
        EXPECT_EQ(ImageFile::readStored(path(QStringLiteral("o%1.png").arg(i))), first) << i;
}

struct NameCase {
    const char *source;
    const char *expected;
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.source;
}

class WatermarkImageJobName : public ::testing::TestWithParam<NameCase> {};

TEST_P(WatermarkImageJobName, PutsTheSuffixBeforeTheExtension)
{
    const FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/pictures/") + GetParam().source),
                        FileKind::image, 1);
    EXPECT_EQ(WatermarkImageJob::outputName(item), QString::fromUtf8(GetParam().expected));
}

// Only the last dot counts: photo.final.jpeg splits into photo.final and jpeg. A leading dot does
// not start an extension, so .hidden gets its suffix at the end. Letter case and accents are kept.
INSTANTIATE_TEST_SUITE_P(Cases, WatermarkImageJobName,
                         ::testing::Values(NameCase{"photo.JPG", "photo watermarked.JPG"},
                                           NameCase{"scan", "scan watermarked"},
                                           NameCase{"photo.final.jpeg", "photo.final watermarked.jpeg"},
                                           NameCase{".hidden", ".hidden watermarked"},
                                           NameCase{"été 1.png", "été 1 watermarked.png"}));

TEST_F(ImageWatermarkerTests, JobWritesIntoItsStagingFolderWithItsOwnSpecCopy)
{
    const QString source = solidPng(QStringLiteral("photo.png"), QSize(120, 80), QColor(40, 40, 40));
    const auto item = FileItem::fromUrl(QUrl::fromLocalFile(source));
    ASSERT_TRUE(item.has_value());
    WatermarkSpec spec = textSpec(QStringLiteral("Mine"));
    const WatermarkImageJob job(*item, spec, ImageToolTestSupport::systemPrograms());
    spec.text = QStringLiteral("changed later"); // the job keeps the WatermarkSpec it was made with
    EXPECT_EQ(job.spec().text, QStringLiteral("Mine"));
    EXPECT_EQ(job.jobClass(), JobClass::light);

    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("staging"))));
    const auto [output, fractions] = ImageToolTestSupport::runRecordingProgress(job, path(QStringLiteral("staging")));
    EXPECT_EQ(output.url, QUrl::fromLocalFile(path(QStringLiteral("staging/photo watermarked.png"))));
    EXPECT_EQ(output.byteSize, QFileInfo(output.url.toLocalFile()).size());
    // The list is compared exactly: two reports, 0.05 and then 1.0. A further progress step in the
    // job needs a matching entry here.
    EXPECT_EQ(fractions, (QList<double>{0.05, 1.0}));
}

} // namespace
