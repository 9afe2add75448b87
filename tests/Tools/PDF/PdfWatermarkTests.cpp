/*
 * Stamps logos and text onto fixture PDFs and checks the result by rendering pages and probing
 * pixels, and by asking qpdf and pdfinfo what else survived. Tests build a WatermarkSpec, by hand
 * or with logoSpec(), and pass it to stamp(), which calls PdfWatermarker and writes to the single
 * path given by output(). The cancel test calls the watermarker itself to supply its own progress
 * callback, and the last test goes through WatermarkPdfJob to check naming and size.
 */
#include "Tools/PDF/Watermark/PdfWatermarker.h"
#include "Tools/PDF/Watermark/WatermarkPdfJob.h"

#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"
#include "PdfLinkFixture.h"
#include "PdfToolTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

using PdfFixtures::Document;
using PdfFixtures::Page;
using PdfToolTestSupport::toolErrorOf;

// A pure, opaque blue, so the tests can tell the logo from white or grey pages and work out the
// blended colours by hand.
const QColor kLogoColor(0, 0, 255);

class PdfWatermarkTest : public TestSandbox {
protected:
    QString output() const { return path(QStringLiteral("out watermarked.pdf")); }

    // The default size is twice as wide as high, and the placement tests count on that ratio: a
    // logo 153 points wide is 76.5 high.
    QString logoFile(QSize size = QSize(400, 200))
    {
        QImage logo(size, QImage::Format_RGB32);
        logo.fill(kLogoColor);
        const QString file = path(QStringLiteral("logo.png"));
        EXPECT_TRUE(logo.save(file));
        return file;
    }

    // Writes logo.png again on each call and leaves the text layer as the spec's defaults have it.
    // The file has to stay in the sandbox until the watermark has been made.
    WatermarkSpec logoSpec(WatermarkPlacement placement)
    {
        WatermarkSpec spec;
        spec.logoEnabled = true;
        spec.logoURL = QUrl::fromLocalFile(logoFile());
        spec.logoPlacement = placement;
        return spec;
    }

    // Without a log the progress goes to a local one that is thrown away, so callers need to pass
    // only what they test.
    void stamp(const QString &source, const WatermarkSpec &spec, const std::optional<QString> &password = std::nullopt,
               ProgressLog *log = nullptr, const CancelToken &cancel = CancelToken::none())
    {
        ProgressLog ignored;
        PdfWatermarker::watermark(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output()), spec, password,
                                  (log ? log : &ignored)->sink(), cancel);
    }
};

// Renderers round colours a little differently; a few levels either way is the same colour.
bool near(QRgb pixel, QColor expected)
{
    return qAbs(qRed(pixel) - expected.red()) <= 6 && qAbs(qGreen(pixel) - expected.green()) <= 6 &&
           qAbs(qBlue(pixel) - expected.blue()) <= 6;
}

TEST_F(PdfWatermarkTest, LogoLandsInItsRectangleAtItsOpacityAndTheLinkStays)
{
    const QString source = path(QStringLiteral("linked.pdf"));
    ASSERT_TRUE(PdfLinkFixture::write(source, QSizeF(612, 792)));
    // 153 × 76.5 points centred on (306, 396): origin (230, 358) from the bottom, so rows 357.5 to 434 from
    // the top, columns 230 to 383.
    stamp(source, logoSpec(WatermarkPlacement{0.5, 0.5, 0.25, 0.6}));
    ASSERT_TRUE(PdfFixtures::qpdfCheck(output()));
    EXPECT_TRUE(PdfLinkFixture::hasLink(output()));
    const QImage page = PdfFixtures::renderedPage(output(), 1, 72);
    // At 72 dpi one pixel equals one point, which lets the probes use page coordinates counted
    // from the top left.
    ASSERT_EQ(page.size(), QSize(612, 792));
    // The fixture's grey band runs across rows 376 to 416; the logo is blue at 60 % over white or grey.
    const QColor white(255, 255, 255), grey(128, 128, 128), overWhite(102, 102, 255), overGrey(51, 51, 204);
    // The expected blends come from 60 % logo plus 40 % page. Over white, red and green are 0.4 ×
    // 255 = 102 and blue stays 255. Over grey they are 0.4 × 128, about 51, and blue is 0.6 × 255
    // + 51 = 204.
    struct Probe {
        QPoint at;
        QColor expected;
    };
    // Probes sit in pairs just inside and just outside the logo's edges: column 232 is inside the
    // left edge at 230 and column 227 is outside it. This catches a shift of a few pixels as well
    // as a wrong size.
    const QList<Probe> probes{
        {{232, 365}, overWhite}, {{381, 365}, overWhite}, {{381, 432}, overWhite}, {{306, 396}, overGrey},
        {{232, 300}, white},     {{306, 354}, white},     {{306, 437}, white},     {{227, 396}, grey},
        {{386, 396}, grey},      {{50, 50}, white},
    };
    for (const Probe &probe : probes) {
        const QRgb pixel = page.pixel(probe.at);
        EXPECT_TRUE(near(pixel, probe.expected))
            << probe.at.x() << "," << probe.at.y() << " is " << qPrintable(QColor(pixel).name()) << ", not "
            << qPrintable(probe.expected.name());
    }
}

TEST_F(PdfWatermarkTest, EachPageIsPlacedFromItsOwnShownSize)
{
    // A turned page and a small one: the logo sits in the top-left quarter of each page as it is shown.
    Document document({Page({}, QSizeF(300, 200), 90), Page({}, QSizeF(200, 100))});
    // The pages differ in size and rotation, so a position worked out once and reused for the
    // whole document would miss on one of them.
    const QString source = path(QStringLiteral("mixed.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(source, document));
    stamp(source, logoSpec(WatermarkPlacement{0.25, 0.25, 0.3, 1.0}));
    EXPECT_EQ(PdfFixtures::qpdfPageCount(output()), 2);
    // The 300 × 200 page carries a 90° turn and is therefore shown as 200 × 300.
    const QList<QSize> shown{QSize(200, 300), QSize(200, 100)};
    for (int number = 1; number <= 2; ++number) {
        SCOPED_TRACE(number);
        const QImage page = PdfFixtures::renderedPage(output(), number, 72);
        ASSERT_EQ(page.size(), shown[number - 1]);
        // The placement's 0.25 and 0.25 are shares of the shown width and height, measured to the
        // logo's centre: (50, 75) on the first page and (50, 25) on the second.
        const QPoint centre(page.width() / 4, page.height() / 4);
        EXPECT_TRUE(near(page.pixel(centre), kLogoColor));
        // The logo is 0.3 of the width wide: just beyond its right end, the page shows through.
        const int rightEnd = centre.x() + int(page.width() * 0.15);
        EXPECT_FALSE(near(page.pixel(rightEnd + 3, centre.y()), kLogoColor));
        EXPECT_TRUE(near(page.pixel(rightEnd - 3, centre.y()), kLogoColor));
    }
}

TEST_F(PdfWatermarkTest, TextLayerIsDrawnAndKeepsFormsAndOutline)
{
    // The form field, bookmark and title are there to be lost: a watermarker that only redrew the
    // pages would drop them.
    Page withField({}, QSizeF(400, 300));
    withField.formField = true;
    Document document({withField});
    document.outline = {PdfFixtures::Bookmark(QStringLiteral("Start"), 0)};
    document.title = QStringLiteral("Price list");
    const QString source = path(QStringLiteral("form.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(source, document));
    WatermarkSpec spec;
    spec.textEnabled = true;
    // The spaces and line break around the word show that such text is accepted as a watermark;
    // the checks below only look for red ink, not for the exact wording.
    spec.text = QStringLiteral("  DRAFT \n");
    spec.textColor = RGBAColor{1, 0, 0, 1};
    spec.textPlacement = WatermarkPlacement{0.5, 0.5, 0.2, 1.0};
    stamp(source, spec);
    ASSERT_TRUE(PdfFixtures::qpdfCheck(output()));
    const QImage page = PdfFixtures::renderedPage(output(), 1, 72);
    // Counts clearly red pixels in the middle 200 × 100 of the page. The threshold of 300 out of
    // 20000 is low because letters cover only part of the area and their shape depends on the
    // font.
    int red = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 300; ++x)
            red += qRed(page.pixel(x, y)) > 200 && qGreen(page.pixel(x, y)) < 80 ? 1 : 0;
    EXPECT_GT(red, 300);
    const QString info =
        QString::fromUtf8(ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {output()}).standardOutput);
    // pdfinfo prints the title and names the form type, so one report covers both the metadata and
    // the surviving form.
    EXPECT_TRUE(info.contains(QStringLiteral("Price list")));
    EXPECT_TRUE(info.contains(QStringLiteral("AcroForm")));
    const QString outline = QString::fromUtf8(
        ExternalTools::runOrFail(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), output()})
            .standardOutput);
    EXPECT_TRUE(outline.contains(QStringLiteral("Start")));
}

TEST_F(PdfWatermarkTest, LockedSourceWithItsPasswordGivesAnOpenCopy)
{
    const auto bad = PdfToolTestSupport::makeBadInputs(root());
    ProgressLog log;
    // The output is checked and read below without a password, which proves that the copy is not
    // locked like its source.
    stamp(bad.locked, logoSpec(WatermarkPlacement{}), PdfToolTestSupport::lockedPassword, &log);
    EXPECT_TRUE(PdfFixtures::qpdfCheck(output()));
    EXPECT_EQ(PdfFixtures::pageTexts(output()),
              (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));
    // Progress must end at exactly 1.0. last() needs at least one report, so a run that reported
    // nothing would break here.
    EXPECT_EQ(log.values.last(), 1.0);
}

TEST_F(PdfWatermarkTest, FailuresNameWhatWentWrong)
{
    const auto bad = PdfToolTestSupport::makeBadInputs(root());
    const QString good = path(QStringLiteral("good.pdf"));
    ASSERT_TRUE(PdfFixtures::writePdf(good, 1));
    const WatermarkSpec logo = logoSpec(WatermarkPlacement{});
    // Both layers are switched on but have nothing to draw, so the switches alone must not count
    // as a watermark.
    WatermarkSpec nothing; // logo on without a file, text on with only spaces
    nothing.logoEnabled = true;
    nothing.textEnabled = true;
    nothing.text = QStringLiteral("   ");
    const QString locked = QStringLiteral("This PDF is password-protected. Open it with its password, then try again.");
    struct Case {
        const char *name;
        QString source;
        WatermarkSpec spec;
        std::optional<QString> password;
        QString message;
    };
    // The first row uses a good PDF, so only the empty spec can be at fault; the others use a
    // valid logo, so only the source or its password can be.
    const QList<Case> cases{
        {"nothing", good, nothing, std::nullopt, "Add a logo or some text to use as the watermark."},
        {"notPdf", bad.notPdf, logo, std::nullopt, "Pellovane couldn't read this PDF."},
        {"truncated", bad.truncated, logo, std::nullopt, "Pellovane couldn't read this PDF."},
        {"noPages", bad.noPages, logo, std::nullopt, "This PDF has no pages."},
        {"lockedNoPassword", bad.locked, logo, std::nullopt, locked},
        {"lockedWrongPassword", bad.locked, logo, QStringLiteral("nope"), locked},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(toolErrorOf([&] { stamp(c.source, c.spec, c.password); }), c.message) << c.name;
        // The output path is shared by all rows, so this also relies on no earlier row having left
        // a file there.
        EXPECT_FALSE(QFileInfo::exists(output())) << c.name;
    }
}

TEST_F(PdfWatermarkTest, CancelDuringTheRunLeavesNothing)
{
    const QString source = path(QStringLiteral("three.pdf"));
    ASSERT_TRUE(PdfFixtures::writePdf(source, 3));
    CancelToken cancel;
    // Cancels from inside the first progress report, when the run is already under way. The
    // watermarker must notice the token after that point, throw Cancelled and leave no partial
    // file behind.
    const ProgressCallback cancelOnFirst = [&cancel](double) { cancel.cancel(); };
    EXPECT_THROW(PdfWatermarker::watermark(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output()),
                                           logoSpec(WatermarkPlacement{}), std::nullopt, cancelOnFirst, cancel),
                 Cancelled);
    EXPECT_FALSE(QFileInfo::exists(output()));
}

TEST_F(PdfWatermarkTest, JobWritesTheWatermarkedCopyUnderItsName)
{
    const QString source = path(QStringLiteral("Brochure.pdf"));
    ASSERT_TRUE(PdfFixtures::writePdf(source, 2));
    const WatermarkPdfJob job(PdfToolTestSupport::pdfItem(source), logoSpec(WatermarkPlacement{}), std::nullopt);
    EXPECT_EQ(job.jobClass(), JobClass::light);
    const QString staging = path(QStringLiteral("staging"));
    ASSERT_TRUE(QDir().mkpath(staging));
    // The staging folder has to exist before the job runs, which is why it is created above. The
    // job chooses the file name itself from the source's name.
    const auto run = PdfToolTestSupport::runRecordingProgress(job, staging);
    const QString written = QDir(staging).filePath(QStringLiteral("Brochure watermarked.pdf"));
    EXPECT_EQ(run.output.url, QUrl::fromLocalFile(written));
    EXPECT_EQ(run.output.byteSize, QFileInfo(written).size());
    EXPECT_EQ(PdfFixtures::qpdfPageCount(written), 2);
}

} // namespace
