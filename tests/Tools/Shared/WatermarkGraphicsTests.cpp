#include "Tools/Shared/WatermarkGraphics.h"

#include "Support/ExternalTools.h"
#include "Support/TestSandbox.h"

#include <QFontInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

class WatermarkGraphicsTests : public TestSandbox {};

// The colour of a pixel with premultiplication undone.
QColor pixel(const QImage &image, int x, int y)
{
    return QColor::fromRgba(image.pixel(x, y));
}

struct InkBox {
    QRect box;
    int count = 0;
};

// The bounding box of pixels whose colour is close to `color` and opaque enough (the text itself).
InkBox inkOf(const QImage &image, const QColor &color)
{
    InkBox ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = pixel(image, x, y);
            if (c.alpha() > 200 && std::abs(c.red() - color.red()) < 40 && std::abs(c.green() - color.green()) < 40
                && std::abs(c.blue() - color.blue()) < 40) {
                ink.box = ink.box.united(QRect(x, y, 1, 1));
                ++ink.count;
            }
        }
    }
    return ink;
}

TEST_F(WatermarkGraphicsTests, LayerGeometryMatchesTheSharedRule)
{
    // Square logo on 4000 by 3000 with the default placement: 880 by 880, lower-left corner at (2760, 10).
    const WatermarkPlacement logo = WatermarkSpec().logoPlacement.clamped(0.02, 0.9);
    const QSizeF size = WatermarkGraphics::logoSize(logo, QSize(64, 64), 4000);
    EXPECT_DOUBLE_EQ(size.width(), 880);
    EXPECT_DOUBLE_EQ(size.height(), 880);
    EXPECT_EQ(WatermarkGraphics::layerRectBottomUp(logo, size, QSizeF(4000, 3000)), QRectF(2760, 10, 880, 880));
    EXPECT_EQ(WatermarkGraphics::layerRectTopDown(logo, size, QSizeF(4000, 3000)), QRectF(2760, 2110, 880, 880));

    // 1920 by 1080: 422.4 wide, centred 1536 from the left and 162 from the bottom before rounding.
    const QSizeF hd = WatermarkGraphics::logoSize(logo, QSize(10, 10), 1920);
    EXPECT_NEAR(hd.width(), 422.4, 1e-9);
    const QRectF hdRect = WatermarkGraphics::layerRectBottomUp(logo, hd, QSizeF(1920, 1080));
    EXPECT_EQ(hdRect.x(), 1325); // 1536 − 211.2 = 1324.8
    EXPECT_EQ(hdRect.y(), -49);  // 162 − 211.2 = −49.2: the logo hangs below the frame
    EXPECT_DOUBLE_EQ(hdRect.width(), hd.width());

    // Halves round away from zero: x = 0.5 × 11 − 5 / 2 = 3.0 exactly; 0.5 × 10 − 3 / 2 = 3.5 → 4.
    const WatermarkPlacement centre{0.5, 0.5, 0.1, 1};
    EXPECT_EQ(WatermarkGraphics::layerRectBottomUp(centre, QSizeF(3, 3), QSizeF(10, 10)).topLeft(), QPointF(4, 4));
    EXPECT_EQ(WatermarkGraphics::layerRectBottomUp({0.0, 1.0, 0.1, 1}, QSizeF(5, 5), QSizeF(10, 10)).topLeft(),
              QPointF(-3, -3));
}

TEST_F(WatermarkGraphicsTests, LogoKeepsItsAspectEvenWhenOnePixelHigh)
{
    const WatermarkPlacement placement{0.5, 0.5, 0.5, 1};
    const QSizeF wide = WatermarkGraphics::logoSize(placement, QSize(400, 1), 1000);
    EXPECT_DOUBLE_EQ(wide.width(), 500);
    EXPECT_DOUBLE_EQ(wide.width() / wide.height(), 400);
    // A height below one pixel counts as one.
    const QSizeF flat = WatermarkGraphics::logoSize(placement, QSize(40, 0), 1000);
    EXPECT_DOUBLE_EQ(flat.height(), 500.0 / 40);
    // The aspect never falls below 0.0001.
    const QSizeF tall = WatermarkGraphics::logoSize(placement, QSize(1, 100000), 1000);
    EXPECT_DOUBLE_EQ(tall.height(), 500 / 0.0001);
}

TEST_F(WatermarkGraphicsTests, LoadsTheFirstImageAsStoredAndRefusesUnreadableFiles)
{
    const QString jpeg = path(QStringLiteral("logo.jpg"));
    QImage stored(40, 20, QImage::Format_RGB32);
    stored.fill(Qt::red);
    ASSERT_TRUE(stored.save(jpeg));
    ExternalTools::runOrFail(QStringLiteral("exiv2"),
                             {QStringLiteral("-M"), QStringLiteral("set Exif.Image.Orientation Short 6"), jpeg});
    const auto loaded = WatermarkGraphics::loadImage(QUrl::fromLocalFile(jpeg));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->size(), QSize(40, 20)); // no orientation applied

    const QString png = path(QStringLiteral("logo.png"));
    QImage transparent(8, 6, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    ASSERT_TRUE(transparent.save(png));
    const auto pngLoaded = WatermarkGraphics::loadImage(QUrl::fromLocalFile(png));
    ASSERT_TRUE(pngLoaded.has_value());
    EXPECT_TRUE(pngLoaded->hasAlphaChannel());

    const QString corrupt = writeFile(QStringLiteral("corrupt.png"), QByteArray("\x89PNG\r\n\x1a\nnot really", 18));
    EXPECT_FALSE(WatermarkGraphics::loadImage(QUrl::fromLocalFile(corrupt)).has_value());
    EXPECT_FALSE(WatermarkGraphics::loadImage(QUrl::fromLocalFile(path(QStringLiteral("missing.png")))).has_value());
}

TEST_F(WatermarkGraphicsTests, FontFollowsDesignWeightAndSlant)
{
    const QFont plain = WatermarkGraphics::font(20, false, false, WatermarkFontDesign::system);
    EXPECT_DOUBLE_EQ(plain.pointSizeF(), 20);
    EXPECT_FALSE(QFontInfo(plain).fixedPitch());

    // Whatever the desktop's "monospace" resolves to, the family drawn is one fontconfig itself spaces as mono.
    const QFont mono = WatermarkGraphics::font(20, false, false, WatermarkFontDesign::monospaced);
    const QString monoFamily = QFontInfo(mono).family();
    EXPECT_TRUE(QFontInfo(mono).fixedPitch()) << monoFamily.toStdString();
    const ExternalTools::Result spacedMono =
        ExternalTools::runOrFail(QStringLiteral("fc-list"), {QStringLiteral(":spacing=mono"), QStringLiteral("family")});
    QStringList monoFamilies;
    for (const QString &line : QString::fromUtf8(spacedMono.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        monoFamilies << line.split(QLatin1Char(','));
    EXPECT_TRUE(monoFamilies.contains(monoFamily)) << monoFamily.toStdString() << " is not among fontconfig's mono families: "
                                                   << monoFamilies.join(QStringLiteral(", ")).toStdString();

    const QFont serif = WatermarkGraphics::font(20, false, false, WatermarkFontDesign::serif);
    EXPECT_NE(QFontInfo(serif).family(), QFontInfo(plain).family());

    const QFont boldItalic = WatermarkGraphics::font(20, true, true, WatermarkFontDesign::system);
    EXPECT_GE(QFontInfo(boldItalic).weight(), int(QFont::Bold));
    EXPECT_TRUE(QFontInfo(boldItalic).italic());

    // No rounded family is installed on a bare system: the design keeps a usable font.
    const QFont rounded = WatermarkGraphics::font(20, true, false, WatermarkFontDesign::rounded);
    EXPECT_FALSE(QFontInfo(rounded).family().isEmpty());
}

TEST_F(WatermarkGraphicsTests, TextBitmapHasTheMarginAndScalesWithTheFontSize)
{
    const auto small = WatermarkGraphics::textImage(QStringLiteral("Hello"), 40, RGBAColor::white(), true, false,
                                                    WatermarkFontDesign::system, 1000);
    const auto large = WatermarkGraphics::textImage(QStringLiteral("Hello"), 80, RGBAColor::white(), true, false,
                                                    WatermarkFontDesign::system, 1000);
    ASSERT_TRUE(small && large);
    const double margin = 0.3 * 40;
    // One line: at least as tall as the font plus both margins, no taller than two lines would be.
    EXPECT_GE(small->height(), 40 + 2 * margin);
    EXPECT_LE(small->height(), 2 * 40 + 2 * margin);
    EXPECT_GT(small->width(), 2 * margin + 40);
    // Twice the font size: text and margins double, up to the whole-pixel rounding.
    EXPECT_NEAR(large->width(), 2 * small->width(), 3);
    EXPECT_NEAR(large->height(), 2 * small->height(), 3);

    // The text lies inside the margin, centred.
    const InkBox ink = inkOf(*small, Qt::white);
    ASSERT_GT(ink.count, 50);
    EXPECT_GE(ink.box.left(), int(margin) - 2);
    EXPECT_LE(ink.box.right(), small->width() - int(margin) + 2);
    EXPECT_NEAR(ink.box.center().x(), small->width() / 2.0, 3);
}

TEST_F(WatermarkGraphicsTests, LongTextWrapsWithinTheWidthLimit)
{
    const double fontSize = 30;
    const double margin = 0.3 * fontSize;
    const auto line = WatermarkGraphics::textImage(QStringLiteral("word"), fontSize, RGBAColor::white(), false, false,
                                                   WatermarkFontDesign::system, 500);
    const auto wrapped = WatermarkGraphics::textImage(
        QStringLiteral("a rather long watermark text that cannot possibly fit on one line of five hundred pixels"),
        fontSize, RGBAColor::white(), false, false, WatermarkFontDesign::system, 500);
    ASSERT_TRUE(line && wrapped);
    EXPECT_LE(wrapped->width(), int(std::ceil(500 + 2 * margin)));
    EXPECT_GT(wrapped->width(), 400); // fills most of the limit
    const double lineHeight = line->height() - 2 * margin;
    const double lines = (wrapped->height() - 2 * margin) / lineHeight;
    EXPECT_GE(lines, 2.9);
    EXPECT_NEAR(lines, std::round(lines), 0.1); // a whole number of lines plus the margins

    // An explicit line break makes two lines.
    const auto twoLines = WatermarkGraphics::textImage(QStringLiteral("one\ntwo"), fontSize, RGBAColor::white(),
                                                       false, false, WatermarkFontDesign::system, 500);
    ASSERT_TRUE(twoLines);
    EXPECT_NEAR((twoLines->height() - 2 * margin) / lineHeight, 2.0, 0.1);

    // A single word wider than the limit is broken rather than overflowing.
    const auto longWord = WatermarkGraphics::textImage(QString(60, QLatin1Char('W')), fontSize, RGBAColor::white(),
                                                       false, false, WatermarkFontDesign::system, 300);
    ASSERT_TRUE(longWord);
    EXPECT_LE(longWord->width(), int(std::ceil(300 + 2 * margin)));
}

TEST_F(WatermarkGraphicsTests, TextIsDrawnInItsColourOverABlurredShadow)
{
    const RGBAColor red{1, 0, 0, 1};
    const auto image = WatermarkGraphics::textImage(QStringLiteral("IIII"), 60, red, true, false,
                                                    WatermarkFontDesign::system, 1000);
    ASSERT_TRUE(image);
    const InkBox ink = inkOf(*image, Qt::red);
    ASSERT_GT(ink.count, 100);

    // Just outside the glyphs, in the margin, lies a dark half-transparent shadow that fades outwards.
    const int y = ink.box.center().y();
    const QColor nearShadow = pixel(*image, ink.box.left() - 3, y);
    const QColor farShadow = pixel(*image, ink.box.left() - 12, y);
    EXPECT_GT(nearShadow.alpha(), 20);
    EXPECT_LT(nearShadow.alpha(), 220);
    EXPECT_LT(nearShadow.red(), 40);
    EXPECT_LT(farShadow.alpha(), nearShadow.alpha());
    // The corners stay transparent: the margin holds the whole blur.
    EXPECT_EQ(pixel(*image, 0, 0).alpha(), 0);
    EXPECT_EQ(pixel(*image, image->width() - 1, image->height() - 1).alpha(), 0);
}

TEST_F(WatermarkGraphicsTests, NothingToRenderGivesNoImage)
{
    const auto render = [](const QString &text, double size, double width) {
        return WatermarkGraphics::textImage(text, size, RGBAColor::white(), false, false, WatermarkFontDesign::system,
                                            width);
    };
    EXPECT_FALSE(render(QString(), 20, 500).has_value());
    EXPECT_FALSE(render(QStringLiteral("x"), 0, 500).has_value());
    EXPECT_FALSE(render(QStringLiteral("x"), 20, 0).has_value());
    EXPECT_FALSE(render(QStringLiteral("x"), std::nan(""), 500).has_value());
}

} // namespace
