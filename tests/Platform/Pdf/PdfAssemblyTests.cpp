/*
 * Builds PDFs from copied pages and from pictures, then checks the written files with independent
 * tools. Source documents are generated in the sandbox and opened as PdfStructure; their pages are
 * appended to a PdfAssembly, which is written out and read back for order, text and rotation.
 * Picture pages follow the same route from PdfPicture and are rendered to compare pixels. A final
 * table decides which JPEGs PdfPicture accepts unchanged, using small edits to a valid one.
 */
#include "Platform/Pdf/PdfAssembly.h"
#include "Platform/Pdf/PdfPicture.h"
#include "Platform/Pdf/PdfStructure.h"

#include "Support/ExternalTools.h"
#include "Support/ImageFixtures.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QRegularExpression>

namespace {

using PdfFixtures::Document;
using PdfFixtures::Page;

// A file that cannot be opened gives an empty array, which PdfPicture::fromJpeg turns down, so the
// caller's check on the picture still fails.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PdfAssemblyTest : public TestSandbox {};

TEST_F(PdfAssemblyTest, CopiesPagesInOrderAddingToTheirOwnAndInheritedRotation)
{
    Document first = PdfFixtures::textPages({QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")});
    first.pages[1].rotate = 90;
    Document second = PdfFixtures::textPages({QStringLiteral("B1"), QStringLiteral("B2")});
    // This rotation is set for the document and not on its pages, so B1 has no value of its own
    // and a copy must bring the inherited one along.
    second.inheritedRotate = 270;
    ASSERT_TRUE(PdfFixtures::writeDocument(path(QStringLiteral("a.pdf")), first));
    ASSERT_TRUE(PdfFixtures::writeDocument(path(QStringLiteral("b.pdf")), second));
    const PdfStructure a = PdfStructure::open(path(QStringLiteral("a.pdf")));
    const PdfStructure b = PdfStructure::open(path(QStringLiteral("b.pdf")));

    PdfAssembly assembly;
    // The angle given is added to the page's own and wraps at 360: B1 has 270, and 270 + 180 = 450
    // gives 90. A2 has 90, and 90 + 90 gives 180. A1 has none, so its two copies end at 0 and 270.
    assembly.appendPage(b, 0, 180);
    assembly.appendPage(a, 1, 90);
    assembly.appendPage(a, 0, 0);
    assembly.appendPage(a, 0, 270); // the same page again becomes a page of its own
    EXPECT_EQ(assembly.pageCount(), 4);
    const QString output = path(QStringLiteral("out.pdf"));
    assembly.write(output);

    EXPECT_TRUE(PdfFixtures::qpdfCheck(output));
    EXPECT_EQ(PdfFixtures::qpdfPageCount(output), 4);
    EXPECT_EQ(PdfFixtures::pageTexts(output),
              (QStringList{QStringLiteral("B1"), QStringLiteral("A2"), QStringLiteral("A1"), QStringLiteral("A1")}));
    EXPECT_EQ(PdfFixtures::pageRotations(output), (QList<int>{90, 180, 0, 270}));
}

TEST_F(PdfAssemblyTest, RefusesPagesThatAreNotThere)
{
    ASSERT_TRUE(PdfFixtures::writeDocument(path(QStringLiteral("a.pdf")), PdfFixtures::textPages({QStringLiteral("A")})));
    const PdfStructure a = PdfStructure::open(path(QStringLiteral("a.pdf")));
    PdfAssembly assembly;
    // The document has one page, so index 1 is the first one past the end. The third call names a
    // real page but an angle that is not a quarter turn.
    EXPECT_THROW(assembly.appendPage(a, 1, 0), PdfError);
    EXPECT_THROW(assembly.appendPage(a, -1, 0), PdfError);
    EXPECT_THROW(assembly.appendPage(a, 0, 45), PdfError);
    // A refused page must leave no trace in the assembly.
    EXPECT_EQ(assembly.pageCount(), 0);
}

// Every EXIF orientation: the JPEG's own bytes go into the PDF, and the page shows the picture upright.
class PdfAssemblyOrientation : public TestSandbox, public ::testing::WithParamInterface<int> {};

TEST_P(PdfAssemblyOrientation, JpegBytesAreStoredAsTheyAreAndDrawnUpright)
{
    const int orientation = GetParam();
    const QString jpeg = ImageFixtures::makeJpeg(path(QStringLiteral("photo.jpg")),
                                                 ImageFixtures::Tags{orientation}, QSize(160, 120));
    ASSERT_FALSE(jpeg.isEmpty());
    const std::optional<PdfPicture> picture = PdfPicture::fromJpeg(readAll(jpeg), orientation);
    ASSERT_TRUE(picture.has_value());
    // The upright size is the same for all eight orientations. Values 5 to 8 swap the sides, so
    // for those the stored pixels are 120 wide and 160 high.
    EXPECT_EQ(picture->uprightSize(), QSize(160, 120));

    PdfAssembly assembly;
    assembly.appendPicturePage(QSizeF(160, 120), QRectF(0, 0, 160, 120), *picture);
    const QString output = path(QStringLiteral("photo.pdf"));
    assembly.write(output);

    EXPECT_TRUE(PdfFixtures::qpdfCheck(output));
    const QString images = QString::fromUtf8(
        ExternalTools::runOrFail(QStringLiteral("pdfimages"), {QStringLiteral("-list"), output}).standardOutput);
    // pdfimages lists the encoding of the stored pictures. A photo that had been unpacked to plain
    // pixels would not show up as jpeg; the word boundaries keep the match to that whole word.
    EXPECT_TRUE(images.contains(QRegularExpression(QStringLiteral("\\bjpeg\\b")))) << images.toStdString();
    const QImage rendered = PdfFixtures::renderedPage(output, 1);
    ASSERT_EQ(rendered.size(), QSize(160, 120));
    EXPECT_TRUE(ImageFixtures::isUprightPicture(rendered));
}

// The end of Range is left out, so this runs orientations 1 to 8.
INSTANTIATE_TEST_SUITE_P(Orientations, PdfAssemblyOrientation, ::testing::Range(1, 9));

TEST_F(PdfAssemblyTest, PixelPicturesAreFlattenedOnWhiteAndPlacedFromTheTop)
{
    QImage picture(100, 50, QImage::Format_ARGB32);
    // The whole picture starts transparent and only its left half is painted, giving one opaque
    // and one clear half to sample.
    picture.fill(Qt::transparent);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            picture.setPixelColor(x, y, QColor(0, 0, 255));
    // PDF measures upwards from the bottom of the page, while this rectangle is given from the
    // top, so it has to land between heights 50 and 100. Without that conversion the blue half
    // would show up at (25, 75).
    PdfAssembly assembly;
    // The picture fills the top half of a 100 by 100 page.
    assembly.appendPicturePage(QSizeF(100, 100), QRectF(0, 0, 100, 50),
                               PdfPicture::fromImage(picture, PdfPictureCompression::lossless));
    const QString output = path(QStringLiteral("drawing.pdf"));
    assembly.write(output);

    EXPECT_TRUE(PdfFixtures::qpdfCheck(output));
    const QImage rendered = PdfFixtures::renderedPage(output, 1);
    ASSERT_EQ(rendered.size(), QSize(100, 100));
    EXPECT_EQ(rendered.pixelColor(25, 25), QColor(0, 0, 255)); // the opaque part, stored without loss
    EXPECT_EQ(rendered.pixelColor(75, 25), QColor(Qt::white)); // transparent pixels on white
    EXPECT_EQ(rendered.pixelColor(25, 75), QColor(Qt::white)); // the page below the picture
}

// A JPEG made by Qt with one byte of its frame header changed.
QByteArray patchedJpeg(const QByteArray &jpeg, int offsetInFrame, char value, bool marker = false)
{
    QByteArray bytes = jpeg;
    // FF C0 marks a baseline frame header, so the input has to be a baseline JPEG. The length 2 is
    // passed so that exactly these two bytes are searched for.
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0)
        return {};
    // With marker set, the second marker byte is replaced, which changes the declared coding
    // process, and offsetInFrame is ignored. Otherwise the 4 skips the marker and the two length
    // bytes: offset 0 is then the sample precision and offset 5, after two bytes each of height
    // and width, the number of components.
    if (marker)
        bytes[frame + 1] = value;
    else
        bytes[frame + 4 + offsetInFrame] = value;
    return bytes;
}

TEST(PdfPictureTest, TakesOnlyJpegsThatReadersDecodeAsTheyAre)
{
    QImage photo = ImageFixtures::uprightPicture(QSize(64, 48));
    QByteArray baseline;
    {
        // The buffer lives in its own block so that it is closed before the array is used.
        QBuffer buffer(&baseline);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo.save(&buffer, "jpeg", 90));
    }
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        // The writer is used here instead of QImage::save because save has no switch for
        // progressive output.
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(photo));
    }
    QByteArray grey;
    {
        QBuffer buffer(&grey);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo.convertToFormat(QImage::Format_Grayscale8).save(&buffer, "jpeg", 90));
    }
    struct Case {
        const char *name;
        QByteArray bytes;
        bool taken;
    };
    // The patched cases keep the baseline's picture data and change only what the header declares:
    // four components, twelve bits, or another coding process. cutBeforeScan ends just before the
    // FF DA marker, so its headers are whole but no picture follows. In the png case a complete
    // JPEG sits behind eight foreign bytes, which shows that the data must begin as a JPEG.
    const QList<Case> cases{
        {"baseline", baseline, true},
        {"progressive", progressive, true},
        {"grey", grey, true},
        {"cmyk", patchedJpeg(baseline, 5, 4), false},
        {"twelveBit", patchedJpeg(baseline, 0, 12), false},
        {"lossless", patchedJpeg(baseline, 0, char(0xC3), true), false},
        {"arithmetic", patchedJpeg(baseline, 0, char(0xC9), true), false},
        {"cutBeforeScan", baseline.left(baseline.indexOf(QByteArray("\xFF\xDA", 2))), false},
        {"png", QByteArray("\x89PNG\r\n\x1a\n", 8) + baseline, false},
        {"empty", QByteArray(), false},
    };
    for (const Case &c : cases) {
        const std::optional<PdfPicture> picture = PdfPicture::fromJpeg(c.bytes, 1);
        EXPECT_EQ(picture.has_value(), c.taken) << c.name;
        if (picture) {
            EXPECT_EQ(picture->uprightSize(), QSize(64, 48)) << c.name;
        }
    }
}

} // namespace
