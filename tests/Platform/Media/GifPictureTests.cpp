/*
 * Checks GifPicture, which turns a single QImage into a still GIF, by writing pictures and
 * examining the result from outside: with identify and ffprobe, in the raw bytes, and through Qt's
 * own GIF reader. The cases cover transparency, conversion to sRGB, and the errors thrown for
 * pictures or paths that cannot be used.
 */
#include "Platform/Media/GifPicture.h"

#include "Platform/Media/MediaError.h"
#include "Support/ExternalTools.h"
#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"

#include <QColorSpace>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cerrno>

using namespace ImageFixtures;

namespace {

class GifPictureTest : public TestSandbox {
protected:
    /// identify's "<format> <width> <height> <opaque> <frames>" of the file.
    static QString identified(const QString &file)
    {
        // identify prints the format once per frame, so the newline separates the frames and the
        // first line is enough: it already carries the frame count. A failed run yields text that
        // matches no expectation, so the comparison reports it.
        const ExternalTools::Result result = ExternalTools::run(
            QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h %[opaque] %n\\n"), file});
        return result.ok() ? QString::fromUtf8(result.standardOutput).section(QLatin1Char('\n'), 0, 0)
                           : QStringLiteral("(unreadable)");
    }

    static QImage readBack(const QString &file)
    {
        QImageReader reader(file, "gif");
        return reader.read();
    }
};

TEST_F(GifPictureTest, aPictureWithTransparencyStaysTransparentWhereItWas)
{
    QImage picture = uprightPicture(QSize(160, 120), QImage::Format_ARGB32);
    // Clears a vertical stripe, columns 70 to 89. The check at (80, 60) falls inside it and the
    // one at (20, 20) outside.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 70; x < 90; ++x)
            picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    const QString file = path(QStringLiteral("still.gif"));
    GifPicture::write(picture, file);

    EXPECT_EQ(identified(file), QStringLiteral("GIF 160 120 false 1"));
    const QJsonObject video = ExternalTools::firstStream(file, QStringLiteral("video"));
    EXPECT_EQ(video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("gif"));
    QFile bytes(file);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    const QByteArray contents = bytes.readAll();
    // Transparency needs the graphic control extension, which came with the 89a version of the
    // format.
    EXPECT_TRUE(contents.startsWith("GIF89a"));
    EXPECT_FALSE(contents.contains("NETSCAPE2.0")) << "a still picture has no loop";
    EXPECT_TRUE(contents.endsWith(";")) << "the trailer";

    const QImage back = readBack(file);
    EXPECT_TRUE(isUprightPicture(back));
    EXPECT_EQ(qAlpha(back.pixel(80, 60)), 0);
    EXPECT_EQ(qAlpha(back.pixel(20, 20)), 255);
}

TEST_F(GifPictureTest, anOpaquePictureStaysOpaqueInSrgbColours)
{
    // One flat colour of a wide gamut: the GIF holds it as sRGB, the only colours a GIF knows.
    QImage picture(33, 1, QImage::Format_RGB32);
    picture.fill(qRgb(180, 90, 60));
    // This only labels the pixels and leaves their numbers alone. The conversion on the next line
    // gives the values expected in the GIF, and writing the numbers unconverted would miss them.
    picture.setColorSpace(QColorSpace::DisplayP3);
    const QRgb inSrgb = picture.convertedToColorSpace(QColorSpace::SRgb).pixel(0, 0);
    const QString file = path(QStringLiteral("flat.gif"));
    GifPicture::write(picture, file);

    EXPECT_EQ(identified(file), QStringLiteral("GIF 33 1 true 1"));
    const QImage back = readBack(file);
    // A failed read gives a null image, so the size is settled before a pixel is taken.
    ASSERT_EQ(back.size(), QSize(33, 1));
    const QRgb shown = back.pixel(16, 0);
    EXPECT_NEAR(qRed(shown), qRed(inSrgb), 2);
    EXPECT_NEAR(qGreen(shown), qGreen(inSrgb), 2);
    EXPECT_NEAR(qBlue(shown), qBlue(inSrgb), 2);

    // The smallest picture a resize can make.
    const QString dot = path(QStringLiteral("dot.gif"));
    GifPicture::write(picture.copy(0, 0, 1, 1), dot);
    EXPECT_EQ(identified(dot), QStringLiteral("GIF 1 1 true 1"));
}

TEST_F(GifPictureTest, refusesWhatAGifCannotHoldAndSaysWhyAWriteFailed)
{
    EXPECT_THROW(GifPicture::encode(QImage()), MediaError);
    try {
        // GIF stores width and height in 16 bits, so 65535 is the largest side. One pixel more
        // must be refused with the limit named in the detail, and a height of 1 keeps the test
        // image small.
        GifPicture::encode(QImage(GifPicture::kLargestSide + 1, 1, QImage::Format_RGB32));
        ADD_FAILURE() << "a picture wider than a GIF was encoded";
    } catch (const MediaError &error) {
        EXPECT_EQ(error.mediaStage(), MediaError::Stage::write);
        EXPECT_TRUE(error.detail().contains(QStringLiteral("65535"))) << error.what();
    }
    try {
        GifPicture::write(uprightPicture(), path(QStringLiteral("no/such/folder/x.gif")));
        ADD_FAILURE() << "a GIF was written into a folder that isn't there";
    } catch (const MediaError &error) {
        EXPECT_EQ(error.mediaStage(), MediaError::Stage::write);
        // The system's error number has to survive into the exception, so a caller can tell a
        // missing folder from other write failures.
        EXPECT_EQ(error.errorNumber(), ENOENT) << error.what();
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("no/such/folder/x.gif"))));
}

} // namespace
