/*
 * Renders text to a picture, has TextRecognizer write it as an invisible PDF layer and inspects
 * the result with the Poppler command-line tools. pdfinfo gives the page size, pdftotext the text
 * that was read, and pdftoppm a rendering that has to be blank. The return value and the existence
 * of the file must agree: no text means no layer. A second test covers refused languages and a run
 * that is cancelled beforehand.
 */
#include "Platform/Vision/TextRecognizer.h"

#include "Support/ExternalTools.h"
#include "Support/TestSandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QRegularExpression>

namespace {

class TextRecognizerTest : public TestSandbox {};

QImage page(const QString &text, QSize size = QSize(1000, 400))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Set in pixels rather than points, so the size of the glyphs does not depend on the screen's
    // resolution.
    font.setPixelSize(60);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

TEST_F(TextRecognizerTest, WritesAnInvisibleLayerOfThePageSizeOnlyWhenItReadsText)
{
    TextRecognizer recognizer({QStringLiteral("eng")});
    struct Case {
        QString text;
        bool found;
    };
    // The empty string gives a plain white page, the case in which nothing is read and no file may
    // appear.
    const QList<Case> cases{{QStringLiteral("Quarterly totals 2024"), true}, {QString(), false}};
    for (const Case &c : cases) {
        // Both cases write to the same path, which is why the file is removed at the end of the
        // loop body.
        const QString layer = path(QStringLiteral("layer.pdf"));
        // 1000 × 400 pixels at 200 dpi are 360 × 144 points.
        EXPECT_EQ(recognizer.writeTextLayer(page(c.text), 200.0 / 72.0, layer, CancelToken::none()), c.found);
        ASSERT_EQ(QFileInfo::exists(layer), c.found);
        if (!c.found)
            continue;
        const QString info = QString::fromUtf8(ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {layer}).standardOutput);
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+360 x 144 pts")))) << info.toStdString();
        const QString text = QString::fromUtf8(
            ExternalTools::runOrFail(QStringLiteral("pdftotext"), {layer, QStringLiteral("-")}).standardOutput);
        // simplified() strips the line end and form feed that pdftotext adds after the page's
        // text.
        EXPECT_EQ(text.simplified(), c.text);
        // The layer shows nothing: rendered, every pixel is white.
        const auto rendered = ExternalTools::runOrFail(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("36"), layer});
        QImage image;
        ASSERT_TRUE(image.loadFromData(rendered.standardOutput));
        bool allWhite = true;
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < grey.height() && allWhite; ++y)
            for (int x = 0; x < grey.width() && allWhite; ++x)
                allWhite = grey.pixelColor(x, y).value() == 255;
        EXPECT_TRUE(allWhite);
        // A leftover layer would make the next case, which expects no file, fail.
        QFile::remove(layer);
    }
}

TEST_F(TextRecognizerTest, RefusesMissingPacksAndStopsWhenCancelled)
{
    EXPECT_THROW(TextRecognizer({}), VisionError);
    EXPECT_THROW(TextRecognizer({QStringLiteral("not_a_pack")}), VisionError);
    TextRecognizer recognizer({QStringLiteral("eng")});
    CancelToken cancel;
    // Cancelled before the call, so the outcome does not depend on timing.
    cancel.cancel();
    const QString layer = path(QStringLiteral("layer.pdf"));
    EXPECT_THROW(recognizer.writeTextLayer(page(QStringLiteral("Hello")), 2.0, layer, cancel), Cancelled);
    // A cancelled run must not leave a partial layer behind.
    EXPECT_FALSE(QFileInfo::exists(layer));
    EXPECT_FALSE(TextRecognizer::installedLanguages().contains(QStringLiteral("osd")));
    EXPECT_TRUE(TextRecognizer::installedLanguages().contains(QStringLiteral("eng")));
}

} // namespace
