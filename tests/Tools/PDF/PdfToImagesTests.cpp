/*
 * Renders fixture PDFs to image folders and checks the file names, pixel sizes, colours, progress
 * and error messages. One test goes through PdfToImagesJob to cover the naming and the reported
 * size; the others call the renderer through the fixture's render(), which writes to a single
 * fixed folder. Because that folder is shared by successive renders within a test, several checks
 * also depend on a new run replacing the images of the one before.
 */
#include "Tools/PDF/ImagesPdf/PdfToImagesJob.h"
#include "Tools/PDF/ImagesPdf/PdfToImagesRenderer.h"

#include "Support/PdfFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"
#include "PdfToolTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

using PdfFixtures::Document;
using PdfFixtures::Page;
using PdfToolTestSupport::toolErrorOf;

// Page texts "P1", "P2" and so on, one per wanted page, ready for PdfFixtures::textPages().
QStringList numbered(int pages)
{
    QStringList texts;
    for (int page = 1; page <= pages; ++page)
        texts.append(QStringLiteral("P%1").arg(page));
    return texts;
}

// Sorted by name so that lists can be compared directly. A folder that does not exist gives an
// empty list, so an empty result does not prove that the folder was made.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class PdfToImagesTest : public TestSandbox {
protected:
    QString folder() const { return path(QStringLiteral("out pages")); }

    // Fills in what a test does not care about: default options, no password, a throwaway progress
    // log and a token that is not cancelled. The base name is always "Report", whatever the source
    // is called.
    qint64 render(const QString &pdf, const ImagesPdfOptions &options = {},
                  const std::optional<QString> &password = std::nullopt, ProgressLog *log = nullptr,
                  const CancelToken &cancel = CancelToken::none())
    {
        ProgressLog ignored;
        return PdfToImagesRenderer::render(QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(folder()), QStringLiteral("Report"),
                                           options, password, (log ? log : &ignored)->sink(), cancel);
    }
};

// Runs the real job on two page counts, chosen on either side of the point where page numbers need
// a second digit.
TEST_F(PdfToImagesTest, JobNamesTheFolderAndPadsPageNumbers)
{
    struct Case {
        int pages;
        PageImageFormat format;
        QStringList expected;
    };
    // Numbers are padded to the width of the highest one: 12 pages give 01 to 12, 9 pages give 1
    // to 9. Padding keeps the files in page order when sorted by name. The rows also cover both
    // extensions.
    const QList<Case> cases{
        {12, PageImageFormat::png,
         {"Report page 01.png", "Report page 02.png", "Report page 03.png", "Report page 04.png", "Report page 05.png",
          "Report page 06.png", "Report page 07.png", "Report page 08.png", "Report page 09.png", "Report page 10.png",
          "Report page 11.png", "Report page 12.png"}},
        {9, PageImageFormat::jpeg,
         {"Report page 1.jpg", "Report page 2.jpg", "Report page 3.jpg", "Report page 4.jpg", "Report page 5.jpg",
          "Report page 6.jpg", "Report page 7.jpg", "Report page 8.jpg", "Report page 9.jpg"}},
    };
    for (const Case &c : cases) {
        // The page count names the folder, not the file, so both sources can be called Report.pdf
        // and give the same base name.
        const QString pdf = path(QStringLiteral("%1/Report.pdf").arg(c.pages));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(pdf).path()));
        ASSERT_TRUE(PdfFixtures::writeDocument(pdf, PdfFixtures::textPages(numbered(c.pages))));
        const QString staging = path(QStringLiteral("staging-%1").arg(c.pages));
        ASSERT_TRUE(QDir().mkpath(staging));
        const PdfToImagesJob job(PdfToolTestSupport::pdfItem(pdf),
                                 ImagesPdfOptions{PdfPageSize::fitImage, c.format, PageImageResolution::screen},
                                 std::nullopt);
        EXPECT_EQ(job.jobClass(), JobClass::light);
        const auto run = PdfToolTestSupport::runRecordingProgress(job, staging);

        const QString out = run.output.url.toLocalFile();
        EXPECT_EQ(out, QDir(staging).filePath(QStringLiteral("Report pages")));
        EXPECT_EQ(filesIn(out), c.expected);
        // The output is a folder, so its reported size has to be the sum of the images in it.
        qint64 sum = 0;
        for (const QString &file : filesIn(out))
            sum += QFileInfo(QDir(out).filePath(file)).size();
        EXPECT_EQ(run.output.byteSize, sum);
        // One report per page, each a share of the total: with 12 pages the first is 1/12 and the
        // last is 1.
        ASSERT_EQ(run.fractions.size(), c.pages);
        EXPECT_DOUBLE_EQ(run.fractions.first(), 1.0 / c.pages);
        EXPECT_DOUBLE_EQ(run.fractions.last(), 1.0);
    }
}

TEST_F(PdfToImagesTest, PixelSizesFollowTheResolution)
{
    const QString pdf = path(QStringLiteral("letter.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(pdf, Document({Page(QStringLiteral("L"), QSizeF(612, 792))})));
    // A point is 1/72 inch, so 612 × 792 points give the same number of pixels at 72 dpi. Medium
    // works out at 150 dpi, since 612 / 72 × 150 = 1275, and print at 300 dpi, which gives 2550.
    const QList<QPair<PageImageResolution, QSize>> cases{{PageImageResolution::screen, {612, 792}},
                                                         {PageImageResolution::medium, {1275, 1650}},
                                                         {PageImageResolution::print, {2550, 3300}}};
    for (const auto &[resolution, pixels] : cases) {
        // Each pass writes the same "Report page 1.jpg", so the size must be read before the next
        // resolution is rendered.
        render(pdf, ImagesPdfOptions{PdfPageSize::fitImage, PageImageFormat::jpeg, resolution});
        EXPECT_EQ(QImageReader(QDir(folder()).filePath(QStringLiteral("Report page 1.jpg"))).size(), pixels)
            << PageImageResolutions::dpi(resolution);
    }
}

TEST_F(PdfToImagesTest, BackgroundsAndRotation)
{
    // Page 1 paints only its red top-left quarter; page 2 is stored turned 90° clockwise.
    const QString pdf = path(QStringLiteral("pages.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(
        pdf, Document({Page(QStringLiteral("A")), Page(QStringLiteral("B"), QSizeF(200, 100), 90)})));

    render(pdf, ImagesPdfOptions{PdfPageSize::fitImage, PageImageFormat::png, PageImageResolution::screen});
    const QImage png(QDir(folder()).filePath(QStringLiteral("Report page 1.png")));
    // At screen resolution one pixel is one point, so the coordinates below can be read directly
    // as positions on a 200 × 100 page.
    ASSERT_EQ(png.size(), QSize(200, 100));
    EXPECT_TRUE(png.hasAlphaChannel());
    // (150, 75) lies in the bottom-right quarter, where nothing is painted: a PNG must leave it
    // transparent. (50, 25) is the middle of the red quarter.
    EXPECT_EQ(png.pixelColor(150, 75).alpha(), 0);
    EXPECT_EQ(png.pixelColor(50, 25), QColor(Qt::red));
    const QImage turned(QDir(folder()).filePath(QStringLiteral("Report page 2.png")));
    ASSERT_EQ(turned.size(), QSize(100, 200)) << "rendered upright";
    // Turning clockwise moves the top-left quarter to the top right: the stored point (50, 25)
    // lands at (100 - 25, 50) = (75, 50). The left side at the same height is therefore unpainted.
    EXPECT_EQ(turned.pixelColor(75, 50), QColor(Qt::red));
    EXPECT_EQ(turned.pixelColor(25, 50).alpha(), 0);

    // Goes into the same folder as the PNGs on purpose, to show that a second run removes images
    // of another format too.
    render(pdf, ImagesPdfOptions{PdfPageSize::fitImage, PageImageFormat::jpeg, PageImageResolution::screen});
    EXPECT_EQ(filesIn(folder()), (QStringList{"Report page 1.jpg", "Report page 2.jpg"})) << "the old images are gone";
    const QImage jpeg(QDir(folder()).filePath(QStringLiteral("Report page 1.jpg")));
    EXPECT_FALSE(jpeg.hasAlphaChannel());
    // JPEG has no transparency, so the unpainted part must come out white. The check allows a
    // little less than 255 because the compression is lossy.
    const QColor background = jpeg.pixelColor(150, 75);
    EXPECT_GT(background.lightness(), 250);
}

TEST_F(PdfToImagesTest, LockedPdfsOpenOnlyWithTheirPassword)
{
    // No password and a wrong password must give the same message. The right one then yields an
    // image for each of the three pages of the fixture.
    const auto bad = PdfToolTestSupport::makeBadInputs(root());
    EXPECT_EQ(toolErrorOf([&] { render(bad.locked); }),
              QStringLiteral("This PDF is password-protected. Open it with its password, then try again."));
    EXPECT_EQ(toolErrorOf([&] { render(bad.locked, {}, QStringLiteral("wrong")); }),
              QStringLiteral("This PDF is password-protected. Open it with its password, then try again."));
    render(bad.locked, {}, PdfToolTestSupport::lockedPassword);
    EXPECT_EQ(filesIn(folder()).size(), 3);

    const QString ownerOnly = path(QStringLiteral("owner-only.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(path(QStringLiteral("two.pdf")), PdfFixtures::textPages(numbered(2))));
    ASSERT_TRUE(PdfFixtures::encrypt(path(QStringLiteral("two.pdf")), ownerOnly, QString(), QStringLiteral("owner")));
    // No password is passed, yet the PDF must render. The count falls from three to two because
    // the images of the locked PDF have been replaced.
    render(ownerOnly);
    EXPECT_EQ(filesIn(folder()).size(), 2);
}

TEST_F(PdfToImagesTest, FailuresNameWhatWentWrong)
{
    const auto bad = PdfToolTestSupport::makeBadInputs(root());
    EXPECT_EQ(toolErrorOf([&] { render(bad.notPdf); }), QStringLiteral("Pellovane couldn't read this PDF."));
    EXPECT_EQ(toolErrorOf([&] { render(bad.truncated); }), QStringLiteral("Pellovane couldn't read this PDF."));
    EXPECT_EQ(toolErrorOf([&] { render(bad.noPages); }), QStringLiteral("This PDF has no pages."));
    EXPECT_FALSE(QFileInfo::exists(folder())) << "nothing is made for a PDF that cannot be read";

    // A page too large to render fails the job instead of leaving a folder without it.
    const QString poster = path(QStringLiteral("poster.pdf"));
    // At 300 dpi, 14400 points become 14400 / 72 × 300 = 60000 pixels on each side. The small page
    // comes first so that the message has to name page 2, not simply the first page.
    ASSERT_TRUE(PdfFixtures::writeDocument(
        poster, Document({Page(QStringLiteral("small")), Page(QStringLiteral("huge"), QSizeF(14400, 14400))})));
    EXPECT_EQ(toolErrorOf([&] {
                  render(poster, ImagesPdfOptions{PdfPageSize::fitImage, PageImageFormat::png, PageImageResolution::print});
              }),
              QStringLiteral("Pellovane couldn't read page 2 of this PDF."));

    // A page tree entry naming a missing object is the page that fails, under its own number.
    Document broken = PdfFixtures::textPages(numbered(5));
    // Index 2 is the third page, which is why the message below must say page 3.
    broken.pages[2].missing = true;
    const QString damaged = path(QStringLiteral("damaged.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(damaged, broken));
    EXPECT_EQ(toolErrorOf([&] { render(damaged); }), QStringLiteral("Pellovane couldn't read page 3 of this PDF."));
}

// The token is cancelled before render() starts, so the run must throw Cancelled without writing
// an image or reporting progress.
TEST_F(PdfToImagesTest, CancelledBeforeAPageWritesNothing)
{
    const QString pdf = path(QStringLiteral("three.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(pdf, PdfFixtures::textPages(numbered(3))));
    CancelToken cancel;
    cancel.cancel();
    ProgressLog log;
    EXPECT_THROW(render(pdf, {}, std::nullopt, &log, cancel), Cancelled);
    EXPECT_TRUE(filesIn(folder()).isEmpty());
    EXPECT_TRUE(log.values.isEmpty());
}

} // namespace
