/*
 * Checks turning photos of paper into one PDF: straightening a sheet, sizing and ordering pages,
 * toning, and the sentences given on failure. Photos are painted in code, saved as PNG files and
 * run through `ScanToPdfJob` into a staging folder. The PDF is then judged from outside, by the
 * page sizes pdfinfo prints and by a rendered page. The tone test and the `composePDF` checks call
 * `DocumentScanner` directly.
 */
#include "Tools/AI/ScanToPdf/DocumentScanner.h"
#include "Tools/AI/ScanToPdf/ScanToPdfJob.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Support/ExternalTools.h"
#include "Support/ImageFixtures.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QTransform>

#include <gtest/gtest.h>

namespace {

/// Each page's size in points as pdfinfo reports it.
QList<QSizeF> pageSizes(const QString &pdf)
{
    // The page count is needed for the range: given first and last pages, pdfinfo prints one
    // numbered size line per page, which is what the pattern below matches.
    const int pages = PdfFixtures::qpdfPageCount(pdf);
    const QString info = QString::fromUtf8(
        ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                            QStringLiteral("-l"), QString::number(pages), pdf})
            .standardOutput);
    QList<QSizeF> sizes;
    const QRegularExpression line(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    // Sizes are collected in page order; output without a matching line gives an empty list.
    for (auto match = line.globalMatch(info); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

/// A white 600 × 800 sheet with dark lines of "text", turned by 12°, on a dark wooden-brown table.
QImage sheetOnTable()
{
    QImage photo(1400, 1300, QImage::Format_RGB32);
    photo.fill(QColor(60, 40, 30));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the photo's centre before turning, so the sheet, drawn from -300 to 300
    // and -400 to 400, turns about its own middle.
    painter.translate(700, 650);
    painter.rotate(12);
    painter.fillRect(QRectF(-300, -400, 600, 800), Qt::white);
    for (int y = -340; y < 340; y += 40)
        painter.fillRect(QRectF(-250, y, 420, 12), QColor(30, 30, 30));
    return photo;
}

/// A photo with no page in it: soft stripes across its whole width.
QImage noPage(QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    // The stripes are 40 pixels wide and differ only in red, 100 against 120, so they offer no
    // strong edge to take for a sheet.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            photo.setPixel(x, y, qRgb(100 + (x / 40) % 2 * 20, 120, 110));
    return photo;
}

class DocumentScannerTests : public TestSandbox {
protected:
    QString photo(const QString &name, const QImage &image)
    {
        const QString file = path(name);
        EXPECT_TRUE(ImageFixtures::writeImage(image, file, "png"));
        return file;
    }
    // Returns the same folder on each call; `mkpath` also succeeds when it already exists.
    QString stage()
    {
        const QString folder = path(QStringLiteral("stage"));
        QDir().mkpath(folder);
        return folder;
    }
    // The size is read from disk, so the file must be written before its item is made.
    static FileItem item(const QString &file)
    {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(file), FileKind::image, QFileInfo(file).size());
    }
};

TEST_F(DocumentScannerTests, aTurnedSheetIsStraightenedOntoAPageOfItsOwnSize)
{
    const ScanToPdfJob job({item(photo(QStringLiteral("sheet.png"), sheetOnTable()))}, {ScanColorMode::grayscale});
    const JobOutput output = job.run(QUrl::fromLocalFile(stage()), [](double) {}, CancelToken::none());
    const QString pdf = output.url.toLocalFile();
    // The name is fixed and does not follow the photo's, here sheet.png.
    EXPECT_EQ(QFileInfo(pdf).fileName(), QStringLiteral("Scan.pdf"));
    EXPECT_EQ(output.byteSize, QFileInfo(pdf).size());
    EXPECT_TRUE(PdfFixtures::qpdfCheck(pdf));
    const QList<QSizeF> sizes = pageSizes(pdf);
    ASSERT_EQ(sizes.size(), 1);
    // One pixel of the sheet becomes one point, with 3% allowed for finding its edges: 18 of 600
    // and 24 of 800. The photo's own 1400 × 1300 would fail.
    EXPECT_NEAR(sizes[0].width(), 600, 18);
    EXPECT_NEAR(sizes[0].height(), 800, 24);
    // Straightened: the page is white to its edges and its lines of text run level.
    const QImage page = PdfFixtures::renderedPage(pdf, 1);
    ASSERT_FALSE(page.isNull());
    // The points lie six pixels in from each corner. The table's brown has a grey value of 45, so
    // any of it left there fails.
    for (const QPoint corner : {QPoint(6, 6), QPoint(page.width() - 7, 6), QPoint(6, page.height() - 7),
                                QPoint(page.width() - 7, page.height() - 7)})
        EXPECT_GT(qGray(page.pixel(corner)), 200) << corner.x() << "," << corner.y();
    // The first line of "text" starts at the same height on the left and on the right (12° would put 55
    // points between them).
    const auto firstDarkRow = [&](int x) {
        // Gives the first dark row of a column, or -1 when the whole column is light.
        for (int y = 0; y < page.height(); ++y) {
            if (qGray(page.pixel(x, y)) < 100)
                return y;
        }
        return -1;
    };
    const int left = firstDarkRow(page.width() * 15 / 100);
    // Rules out -1 on the left; otherwise two columns without any text would compare as equal and
    // pass.
    ASSERT_GT(left, 0);
    EXPECT_NEAR(left, firstDarkRow(page.width() * 60 / 100), 4) << "the lines are not level";
}

TEST_F(DocumentScannerTests, unreadablePhotosAreSkippedAndPagesKeepTheirOrderAndSize)
{
    const QString first = photo(QStringLiteral("big.png"), noPage(QSize(4032, 3024)));
    const QString broken = writeFile(QStringLiteral("broken.png"), "not a picture");
    const QString third = photo(QStringLiteral("small.png"), noPage(QSize(1600, 1200)));
    QList<double> fractions;
    const ScanToPdfJob job({item(first), item(broken), item(third)}, {});
    const JobOutput output = job.run(QUrl::fromLocalFile(stage()), [&](double f) { fractions << f; },
                                     CancelToken::none());
    // Three photos and one closing step make quarters. The broken photo still counts as a step,
    // although it adds no page.
    EXPECT_EQ(fractions, (QList<double>{0.25, 0.5, 0.75, 1.0}));
    // The long side is limited to 2200, so 4032 × 3024 becomes 2200 × 1650, while 1600 × 1200 is
    // within the limit and stays as it is.
    EXPECT_EQ(pageSizes(output.url.toLocalFile()), (QList<QSizeF>{QSizeF(2200, 1650), QSizeF(1600, 1200)}));
}

TEST_F(DocumentScannerTests, everySentence)
{
    const auto sentenceOf = [&](const std::function<void()> &call) {
        try {
            call();
        } catch (const ToolError &error) {
            return error.userMessage();
        }
        return QStringLiteral("(no ToolError)");
    };
    const QString folder = stage();
    const ScanToPdfJob empty({}, {});
    // With no photo to name as its source, an empty job gives the root folder, so asking for it
    // works even before the run fails.
    EXPECT_EQ(empty.source().url, QUrl::fromLocalFile(QStringLiteral("/")));
    EXPECT_EQ(empty.jobClass(), JobClass::heavy);
    EXPECT_EQ(sentenceOf([&] { empty.run(QUrl::fromLocalFile(folder), [](double) {}, CancelToken::none()); }),
              QStringLiteral("Add at least one photo to scan."));
    const ScanToPdfJob unreadable({item(writeFile(QStringLiteral("a.png"), "x"))}, {});
    // One unreadable photo among good ones is skipped, but when none can be read the job fails and
    // leaves no Scan.pdf.
    EXPECT_EQ(sentenceOf([&] { unreadable.run(QUrl::fromLocalFile(folder), [](double) {}, CancelToken::none()); }),
              QStringLiteral("Pellovane couldn't read any of these photos."));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Scan.pdf"))));
    EXPECT_EQ(sentenceOf([&] { DocumentScanner::composePDF({}, QDir(folder).filePath(QStringLiteral("x.pdf"))); }),
              QStringLiteral("Pellovane couldn't build the PDF."));
    QImage page(20, 20, QImage::Format_RGB32);
    page.fill(Qt::white);
    // The page is valid here, so the error comes from the missing folder and has a different
    // sentence from having no pages.
    EXPECT_EQ(sentenceOf([&] { DocumentScanner::composePDF({page}, path(QStringLiteral("missing/x.pdf"))); }),
              QStringLiteral("Pellovane couldn't create the PDF."));
}

TEST(DocumentScanner, tonesKeepColourMakeGreyOrPureBlackAndWhite)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    // Red climbs from 0 to 234 while green falls from 255 to 21. Each column has one colour, so
    // checking row 5 covers them all.
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 20; ++y)
            picture.setPixel(x, y, qRgb(x * 6, 255 - x * 6, 128));
    EXPECT_EQ(DocumentScanner::tone(picture, ScanColorMode::color), picture);
    const QImage grey = DocumentScanner::tone(picture, ScanColorMode::grayscale);
    const QImage bw = DocumentScanner::tone(picture, ScanColorMode::blackAndWhite);
    ASSERT_EQ(grey.size(), picture.size());
    ASSERT_EQ(bw.size(), picture.size());
    for (int x = 0; x < 40; ++x) {
        const QColor g = grey.pixelColor(x, 5);
        EXPECT_TRUE(g.red() == g.green() && g.green() == g.blue()) << x;
        // Rec. 709 luminance of the source pixel.
        const QColor s = picture.pixelColor(x, 5);
        EXPECT_NEAR(g.red(), 0.2126 * s.red() + 0.7152 * s.green() + 0.0722 * s.blue(), 1.0);
        const QColor b = bw.pixelColor(x, 5);
        // Black and white starts from the grey value, adds 0.05, stretches contrast by 1.1 about
        // the middle and cuts at 0.55. A grey of 126 gives about 0.549 and turns black; 127 gives
        // about 0.553 and turns white.
        const double level = (g.red() / 255.0 + 0.05 - 0.5) * 1.1 + 0.5;
        EXPECT_EQ(b.red(), level >= 0.55 ? 255 : 0) << x;
    }
}

} // namespace
