/*
 * Checks lossy WebP encoding from both ends. The bytes are inspected for their container header,
 * then handed to ffprobe and to Qt's own image loader, and a noise picture shows that the quality
 * setting has an effect.
 */
#include "Platform/Imaging/WebPCodec.h"

#include "Support/ExternalTools.h"
#include <QJsonArray>
#include <QJsonObject>
#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"

using namespace ImageFixtures;

namespace {

class WebPCodecTest : public TestSandbox {};

TEST_F(WebPCodecTest, encodesAWebPThatAnotherDecoderReads)
{
    const QImage picture = uprightPicture(QSize(160, 120));
    const QByteArray bytes = WebPCodec::encodeLossy(picture, 0.8);
    // The container header takes twelve bytes: RIFF, a four-byte length, then WEBP at offset 8.
    ASSERT_GT(bytes.size(), 12);
    EXPECT_TRUE(bytes.startsWith("RIFF"));
    EXPECT_EQ(bytes.mid(8, 4), QByteArray("WEBP"));

    const QString file = writeFile(QStringLiteral("out.webp"), bytes);
    const QJsonObject stream = ExternalTools::ffprobe(file).value(QStringLiteral("streams")).toArray().at(0).toObject();
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("webp"));
    EXPECT_EQ(stream.value(QStringLiteral("width")).toInt(), 160);
    EXPECT_EQ(stream.value(QStringLiteral("height")).toInt(), 120);

    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(bytes, "webp"));
    EXPECT_TRUE(isUprightPicture(decoded));
}

TEST_F(WebPCodecTest, qualityChangesTheSizeAndNothingGivesNothing)
{
    QImage noisy(200, 150, QImage::Format_RGB32);
    // A fixed seed gives the same noise on every run; unsigned arithmetic wraps around by
    // definition. The first step yields 1025555898, or 0x3D20BDBA, stored as the opaque pixel
    // 0xFF20BDBA.
    quint32 seed = 7;
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noisy.setPixel(x, y, seed | 0xFF000000u);
        }
    EXPECT_LT(WebPCodec::encodeLossy(noisy, 0.1).size(), WebPCodec::encodeLossy(noisy, 0.95).size());
    // A null picture gives empty bytes here, whereas ImageWriter::encode throws for one.
    EXPECT_TRUE(WebPCodec::encodeLossy(QImage(), 0.8).isEmpty());
}

} // namespace
