/*
 * Covers three separate helpers: face detection by cascades, reading a line of text with its
 * place, and comparing pictures by a short hash. Boxes from the detector and the reader are
 * fractions of the picture's size with y counted from the bottom, so expectations taken from
 * top-down pixels have to be flipped first. Each helper is also given a null QImage and must
 * answer with an empty result.
 */
#include "Platform/Vision/CascadeDetector.h"
#include "Platform/Vision/PerceptualHash.h"
#include "Platform/Vision/TextLineReader.h"

#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// A photo of a footballer from Debian's opencv-doc package; his face lies at about (200, 60, 70, 80) in
/// top-down pixels of the 548 × 342 picture.
const QString facePhotoSample = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/messi5.jpg");

// The new y is the distance from the picture's bottom to the box's lower edge. For the face at
// (200, 60, 70, 80) in 548 × 342 that is (342 - 60 - 80) / 342, about 0.59, and x is 200 / 548,
// about 0.36.
QRectF bottomUpNormalised(const QRect &r, QSize size)
{
    return QRectF(double(r.x()) / size.width(), double(size.height() - r.y() - r.height()) / size.height(),
                  double(r.width()) / size.width(), double(r.height()) / size.height());
}

TEST(CascadeDetector, findsTheFaceOfTheSamplePhotoAndNothingInAFlatPicture)
{
    if (!QFileInfo::exists(facePhotoSample))
        GTEST_SKIP() << "Debian's opencv-doc package (the sample face photo) is not installed";
    CascadeDetector faces(CascadeDetector::Target::faces);
    const QImage photo(facePhotoSample);
    const QRectF face = bottomUpNormalised(QRect(200, 60, 70, 80), photo.size());
    const QList<QRectF> found = faces.detect(photo);
    ASSERT_FALSE(found.isEmpty());
    // Touching the face's area is enough, and further boxes are allowed, since the exact size and
    // number of the cascade's boxes are not what is tested.
    EXPECT_TRUE(std::any_of(found.cbegin(), found.cend(), [&](const QRectF &box) { return box.intersects(face); }))
        << "no box on the face";

    QImage flat(400, 300, QImage::Format_RGB32);
    flat.fill(QColor(128, 128, 128));
    EXPECT_TRUE(faces.detect(flat).isEmpty());
    EXPECT_TRUE(faces.detect(QImage()).isEmpty());
}

TEST(TextLineReader, readsALineAndSaysWhereItLies)
{
    QImage page(800, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(48);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(50, 200, 700, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KX 4821"));
    // The painter must let go of the page before the reader gets it.
    painter.end();

    TextLineReader reader(TextLineReader::Layout::scattered);
    const QList<TextLine> lines = reader.read(page);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].text, QStringLiteral("KX 4821"));
    // Drawn in the bottom third (top-down y 200 to 280), from x 50: bottom-up, near y 0.07 to 0.33.
    EXPECT_NEAR(lines[0].box.x(), 50.0 / 800, 0.03);
    EXPECT_GT(lines[0].box.y(), 0.0);
    // The rectangle's top edge at y 200 is (300 - 200) / 300 = 1/3 from the bottom; the 0.02
    // allows 6 pixels more.
    EXPECT_LT(lines[0].box.y() + lines[0].box.height(), 1.0 / 3 + 0.02);
    EXPECT_TRUE(reader.read(QImage()).isEmpty());
}

TEST(PerceptualHash, measuresTheShareOfDifferingBits)
{
    QImage a(64, 64, QImage::Format_RGB32);
    a.fill(Qt::white);
    // Half black and half white, so that the hash is taken from a picture with some structure.
    QPainter(&a).fillRect(0, 0, 32, 64, Qt::black);
    const std::optional<QByteArray> print = PerceptualHash::of(a);
    ASSERT_TRUE(print);
    // 8 bytes are 64 bits, the divisor of the distances below.
    EXPECT_EQ(print->size(), 8);
    EXPECT_EQ(PerceptualHash::distance(*print, *print), 0.0);
    QByteArray flipped = *print;
    // The exclusive or with 0x0f flips exactly the four low bits of the first byte, whatever they
    // were, hence 4 / 64.
    flipped[0] = char(flipped[0] ^ 0x0f);
    EXPECT_EQ(PerceptualHash::distance(*print, flipped), 4.0 / 64);
    // Five bytes cannot be compared with eight, so no distance is given.
    EXPECT_FALSE(PerceptualHash::distance(*print, QByteArray("short")));
    EXPECT_FALSE(PerceptualHash::of(QImage()));
}

} // namespace
