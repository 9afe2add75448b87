/*
 * Checks how pictures become a PDF, from the arithmetic of page and image boxes to finished files.
 * The geometry is tested with numbers alone, while the composer and the job write real PDFs that
 * are read back with outside programs such as pdfinfo and pdfimages. The composer tests share one
 * output path within a test's folder, so a later compose() replaces an earlier result and checks
 * on a file have to come before the next call. The job is tested last, for the file name, source
 * item and progress it gives.
 */
#include "Tools/PDF/ImagesPdf/ImagesPdfOptions.h"
#include "Tools/PDF/ImagesPdf/ImagesToPdfComposer.h"
#include "Tools/PDF/ImagesPdf/ImagesToPdfJob.h"

#include "Support/ExternalTools.h"
#include "Support/ImageFixtures.h"
#include "Support/PdfFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"
#include "PdfToolTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace {

using ImageFixtures::Corner;
using ImageFixtures::Tags;
using PdfToolTestSupport::toolErrorOf;

// One row of the geometry test: image is in pixels, page and drawn are in points, and drawn
// includes the offset from the page's corner.
struct RectCase {
    const char *name;
    PdfPageSize size;
    QSizeF image;
    QSizeF page;
    QRectF drawn;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RectCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RectCase &c, std::ostream *os)
{
    *os << c.name;
}

class PdfPageSizeRects : public ::testing::TestWithParam<RectCase> {};

TEST_P(PdfPageSizeRects, PageAndImageBoxes)
{
    const RectCase &c = GetParam();
    const QRectF page = PdfPageSizes::pageRect(c.size, c.image);
    EXPECT_EQ(page.topLeft(), QPointF(0, 0));
    EXPECT_NEAR(page.width(), c.page.width(), 1e-9);
    EXPECT_NEAR(page.height(), c.page.height(), 1e-9);
    const QRectF drawn = PdfPageSizes::imageRect(c.size, c.image, page);
    EXPECT_NEAR(drawn.x(), c.drawn.x(), 1e-6);
    EXPECT_NEAR(drawn.y(), c.drawn.y(), 1e-6);
    EXPECT_NEAR(drawn.width(), c.drawn.width(), 1e-6);
    EXPECT_NEAR(drawn.height(), c.drawn.height(), 1e-6);
}

// On paper the picture fills the box inside a 24-point margin as far as its shape allows, and is
// centred. For 4000 by 3000 the A4 page turns to landscape, the box is 793.8 by 547.2, the scale
// min(0.19845, 0.1824) = 0.1824, the picture 729.6 by 547.2, and x is 24 + (793.8 - 729.6) / 2 =
// 56.1. A square keeps the page upright. A width of 0.5 is less than a pixel and gets the whole
// box. Case names become test names, so they can't hold spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, PdfPageSizeRects,
    ::testing::Values(
        RectCase{"PhotoOnA4IsLandscape", PdfPageSize::a4, {4000, 3000}, {841.8, 595.2}, {56.1, 24, 729.6, 547.2}},
        RectCase{"SmallSquareOnLetterIsEnlarged", PdfPageSize::letter, {100, 100}, {612, 792}, {24, 114, 564, 564}},
        RectCase{"PortraitOnA4", PdfPageSize::a4, {3000, 4000}, {595.2, 841.8}, {24, 24 + (793.8 - 729.6) / 2, 547.2, 729.6}},
        RectCase{"FitImageIsOnePointPerPixel", PdfPageSize::fitImage, {640, 480}, {640, 480}, {0, 0, 640, 480}},
        RectCase{"NoPixelsGetsTheBox", PdfPageSize::letter, {0.5, 10}, {612, 792}, {24, 24, 564, 744}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ImagesPdfOptionsTest, ChoicesAndDefaults)
{
    const ImagesPdfOptions defaults;
    EXPECT_EQ(defaults.pageSize, PdfPageSize::fitImage);
    EXPECT_EQ(defaults.imageFormat, PageImageFormat::png);
    EXPECT_EQ(defaults.resolution, PageImageResolution::medium);

    EXPECT_EQ(PdfPageSizes::allCases(), (QList<PdfPageSize>{PdfPageSize::fitImage, PdfPageSize::a4, PdfPageSize::letter}));
    const QList<std::tuple<PdfPageSize, const char *, const char *, const char *>> sizes{
        {PdfPageSize::fitImage, "fitImage", "Fit image", "Each page matches its image exactly."},
        {PdfPageSize::a4, "a4", "A4", "Fit each image on an A4 page."},
        {PdfPageSize::letter, "letter", "Letter", "Fit each image on a US Letter page."}};
    for (const auto &[size, raw, title, caption] : sizes) {
        EXPECT_EQ(PdfPageSizes::toString(size), QLatin1String(raw));
        EXPECT_EQ(PdfPageSizes::fromString(QLatin1String(raw)), size);
        EXPECT_EQ(PdfPageSizes::title(size), QLatin1String(title));
        EXPECT_EQ(PdfPageSizes::caption(size), QLatin1String(caption));
    }
    EXPECT_EQ(PdfPageSizes::paperPortrait(PdfPageSize::a4), QSizeF(595.2, 841.8));
    // Fit image has no paper of its own, so callers have to check the optional before they use it.
    EXPECT_FALSE(PdfPageSizes::paperPortrait(PdfPageSize::fitImage).has_value());

    EXPECT_EQ(PageImageFormats::fileExtension(PageImageFormat::jpeg), QStringLiteral("jpg"));
    EXPECT_EQ(PageImageFormats::title(PageImageFormat::png), QStringLiteral("PNG"));
    EXPECT_TRUE(PageImageFormats::hasAlpha(PageImageFormat::png));
    EXPECT_FALSE(PageImageFormats::hasAlpha(PageImageFormat::jpeg));
    EXPECT_EQ(PageImageFormats::fromString(QStringLiteral("jpeg")), PageImageFormat::jpeg);

    const QList<std::tuple<PageImageResolution, int, const char *>> resolutions{
        {PageImageResolution::screen, 72, "Screen (72 dpi)"},
        {PageImageResolution::medium, 150, "Good (150 dpi)"},
        {PageImageResolution::print, 300, "Print (300 dpi)"}};
    for (const auto &[resolution, dpi, title] : resolutions) {
        EXPECT_EQ(PageImageResolutions::dpi(resolution), dpi);
        // A PDF point is 1/72 inch, so the scale is pixels per point: 72 dpi gives 1 and 150 dpi
        // about 2.08.
        EXPECT_EQ(PageImageResolutions::scale(resolution), dpi / 72.0);
        EXPECT_EQ(PageImageResolutions::title(resolution), QLatin1String(title));
        EXPECT_EQ(PageImageResolutions::fromDpi(dpi), resolution);
    }
}

// Page sizes in points as pdfinfo reports them, one per page.
QList<QSizeF> pageSizes(const QString &path)
{
    // pdfinfo prints numbered size lines only when it is given a page range. Without one it prints
    // a single unnumbered line, which the pattern below wouldn't match.
    const int pages = PdfFixtures::qpdfPageCount(path);
    const QString info = QString::fromUtf8(
        ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                            QStringLiteral("-l"), QString::number(pages), path})
            .standardOutput);
    QList<QSizeF> sizes;
    const QRegularExpression line(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    for (auto match = line.globalMatch(info); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return sizes;
}

// The encoding pdfimages reports for each image ("jpeg" for JPEG data, "image" for Flate pixels).
QStringList imageEncodings(const QString &path)
{
    const QStringList lines = QString::fromUtf8(
        ExternalTools::runOrFail(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).standardOutput)
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .mid(2); // two header lines
    // The columns are padded with runs of spaces, so empty parts are skipped before counting; the
    // encoding is then the ninth column, index 8. For a shorter line value() gives an empty
    // string, which fails the comparison instead of reading past the end.
    QStringList encodings;
    for (const QString &line : lines)
        encodings.append(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(8));
    return encodings;
}

class ImagesToPdfTest : public TestSandbox {
protected:
    QString output() const { return path(QStringLiteral("Combined.pdf")); }

    qint64 compose(const QStringList &files, PdfPageSize size, ProgressLog *log = nullptr)
    {
        QList<QUrl> urls;
        for (const QString &file : files)
            urls.append(QUrl::fromLocalFile(file));
        // The sink is used while compose() runs, so the log behind it has to live until the call
        // returns.
        ProgressLog ignored;
        return ImagesToPdfComposer::compose(urls, QUrl::fromLocalFile(output()), size, (log ? log : &ignored)->sink());
    }
};

TEST_F(ImagesToPdfTest, PagesFollowTheUprightPicturesAndJpegsKeepTheirData)
{
    // A landscape photo, the same photo stored sideways with an orientation tag, and a PNG drawing.
    const QString photo = ImageFixtures::makeJpeg(path(QStringLiteral("photo.jpg")), Tags{}, QSize(400, 300));
    const QString sideways = ImageFixtures::makeJpeg(path(QStringLiteral("sideways.jpg")), Tags{6}, QSize(300, 400));
    const QString drawing = ImageFixtures::makePng(path(QStringLiteral("drawing.png")), Tags{}, QSize(160, 120));
    const QStringList files{photo, sideways, drawing};

    for (const PdfPageSize size : {PdfPageSize::a4, PdfPageSize::fitImage}) {
        const qint64 bytes = compose(files, size);
        EXPECT_EQ(bytes, QFileInfo(output()).size());
        EXPECT_TRUE(PdfFixtures::qpdfCheck(output()));
        // The turned photo has to be jpeg as well, so it must reach its upright position without
        // being stored as Flate pixels. The exact list also rules out a second image, such as a
        // mask, beside any of the pictures.
        EXPECT_EQ(imageEncodings(output()), (QStringList{QStringLiteral("jpeg"), QStringLiteral("jpeg"),
                                                         QStringLiteral("image")}));
        const QList<QSizeF> expected = size == PdfPageSize::a4
                                           ? QList<QSizeF>{{841.8, 595.2}, {595.2, 841.8}, {841.8, 595.2}}
                                           : QList<QSizeF>{{400, 300}, {300, 400}, {160, 120}};
        EXPECT_EQ(pageSizes(output()), expected) << PdfPageSizes::toString(size).toStdString();
        for (int page = 1; page <= 3; ++page) {
            const QImage rendered = PdfFixtures::renderedPage(output(), page);
            if (size == PdfPageSize::fitImage) {
                EXPECT_TRUE(ImageFixtures::isUprightPicture(rendered)) << "page " << page;
                continue;
            }
            // The picture is centred inside the 24-point margin; the margin stays white.
            EXPECT_EQ(rendered.pixelColor(10, 10), QColor(Qt::white)) << "page " << page;
            // Only proportions matter on paper, since the picture is scaled to the box, so 4 by 3
            // stands for both 400 by 300 and 160 by 120. The width tells the page shapes apart:
            // 841.8 is over 600, 595.2 isn't. The result in points is used as pixel positions
            // below, which needs a page rendered at one pixel per point.
            const QRectF drawn = PdfPageSizes::imageRect(size, QSizeF(expected[page - 1].width() > 600 ? 4 : 3,
                                                                      expected[page - 1].width() > 600 ? 3 : 4),
                                                         QRectF(QPointF(), expected[page - 1]));
            // toAlignedRect() rounds outwards, for instance from a bottom edge of 571.2 to 572,
            // and can take in partly white pixels. Two pixels less on each side keep them out of
            // the colour check.
            EXPECT_EQ(ImageFixtures::quadrantAt(rendered.copy(drawn.toAlignedRect().adjusted(2, 2, -2, -2)),
                                                Corner::topLeft),
                      Corner::topLeft)
                << "page " << page;
            EXPECT_EQ(ImageFixtures::quadrantAt(rendered.copy(drawn.toAlignedRect().adjusted(2, 2, -2, -2)),
                                                Corner::bottomRight),
                      Corner::bottomRight)
                << "page " << page;
        }
    }
}

TEST_F(ImagesToPdfTest, UnreadableFilesArePassedOver)
{
    const QString first = ImageFixtures::makeJpeg(path(QStringLiteral("one.jpg")));
    const QString broken = writeFile(QStringLiteral("two.jpg"), "not a picture");
    const QString third = ImageFixtures::makePng(path(QStringLiteral("three.png")));
    ProgressLog log;
    compose({first, broken, third}, PdfPageSize::letter, &log);
    EXPECT_EQ(PdfFixtures::qpdfPageCount(output()), 2);
    ASSERT_EQ(log.values.size(), 2);
    // Progress is pages made over files given: one.jpg gives 1/3, two.jpg is passed over without a
    // report, and three.png gives 2/3. It therefore stops short of 1 when a file can't be read.
    EXPECT_DOUBLE_EQ(log.values[0], 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(log.values[1], 2.0 / 3.0);

    EXPECT_EQ(toolErrorOf([&] { compose({broken, path(QStringLiteral("missing.png"))}, PdfPageSize::a4); }),
              QStringLiteral("Pellovane couldn't read any of these images."));
    // The PDF of the first call stood at this path, so a compose() that fails leaves no older
    // result behind either.
    EXPECT_FALSE(QFile::exists(output()));
    EXPECT_EQ(toolErrorOf([&] { compose({}, PdfPageSize::a4); }), QStringLiteral("Add at least one image to make a PDF."));
    // The picture is readable here, so the failure comes from the output: its folder doesn't
    // exist, and the composer doesn't create it.
    EXPECT_EQ(toolErrorOf([&] {
                  ImagesToPdfComposer::compose({QUrl::fromLocalFile(first)},
                                               QUrl::fromLocalFile(path(QStringLiteral("missing/Combined.pdf"))),
                                               PdfPageSize::a4, [](double) {});
              }),
              QStringLiteral("Pellovane couldn't create the PDF."));
}

// A 12-megapixel picture with the smooth areas and fine grain of a photo, as a phone takes it.
QImage phonePhoto()
{
    QImage image(4032, 3024, QImage::Format_RGB32);
    // The fixed seed gives the same picture on each run, so the size check below doesn't vary with
    // chance.
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the grain runs from -8 to 7. Red reaches 4031 /
            // 16 = 251 without grain and up to 258 with it, and starts at 0 on the left, so
            // qBound() is needed at both ends.
            const int grain = int(seed >> 28) - 8;
            line[x] = qRgb(qBound(0, x / 16 + grain, 255), qBound(0, y / 12 + grain, 255),
                           qBound(0, 128 + int(60 * std::sin((x + y) / 200.0)) + grain, 255));
        }
    }
    return image;
}

TEST_F(ImagesToPdfTest, PhotosAreNotStoredAsBitmaps)
{
    const QString first = path(QStringLiteral("photo-1.jpg"));
    ASSERT_TRUE(ImageFixtures::writeImage(phonePhoto(), first, "jpg", 90));
    QStringList photos{first};
    qint64 sum = QFileInfo(first).size();
    for (int copy = 2; copy <= 10; ++copy) {
        photos.append(path(QStringLiteral("photo-%1.jpg").arg(copy)));
        ASSERT_TRUE(QFile::copy(first, photos.last()));
        sum += QFileInfo(first).size();
    }
    const qint64 bytes = compose(photos, PdfPageSize::fitImage);
    EXPECT_EQ(PdfFixtures::qpdfPageCount(output()), 10);
    // Unpacked, one photo takes 4032 * 3024 * 3 bytes, about 36.6 MB, and its grain compresses
    // badly without loss. The limit of one and a half times the JPEG files is far below that, with
    // some room for the PDF's own structure.
    EXPECT_LE(bytes, sum * 3 / 2) << "photos " << sum << " bytes, PDF " << bytes;
}

TEST_F(ImagesToPdfTest, JobWritesCombinedPdfUnderItsFirstPicture)
{
    const QString picture = ImageFixtures::makePng(path(QStringLiteral("a.png")));
    const FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(picture), FileKind::image, QFileInfo(picture).size());
    const QString staging = path(QStringLiteral("staging"));
    ASSERT_TRUE(QDir().mkpath(staging));
    const ImagesToPdfJob job({item}, ImagesPdfOptions{PdfPageSize::a4, PageImageFormat::png, PageImageResolution::medium});
    EXPECT_EQ(job.source(), item);
    EXPECT_EQ(job.jobClass(), JobClass::light);
    const auto run = PdfToolTestSupport::runRecordingProgress(job, staging);
    EXPECT_EQ(run.output.url.toLocalFile(), QDir(staging).filePath(QStringLiteral("Combined.pdf")));
    EXPECT_EQ(run.output.byteSize, QFileInfo(run.output.url.toLocalFile()).size());
    EXPECT_EQ(run.fractions, QList<double>{1.0});
    EXPECT_EQ(pageSizes(run.output.url.toLocalFile()), (QList<QSizeF>{{841.8, 595.2}}));

    const ImagesToPdfJob empty({}, ImagesPdfOptions());
    // source() has to give an item even without pictures, so the job makes one up: the root
    // folder, of the image kind, with an id of its own. The missing pictures are reported only
    // when the job runs.
    EXPECT_EQ(empty.source().url, QUrl::fromLocalFile(QStringLiteral("/")));
    EXPECT_EQ(empty.source().kind, FileKind::image);
    EXPECT_FALSE(empty.source().id.isNull());
    EXPECT_EQ(toolErrorOf([&] { PdfToolTestSupport::runRecordingProgress(empty, staging); }),
              QStringLiteral("Add at least one image to make a PDF."));
}

} // namespace
