#include "DesignSystem/Symbols.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

/// How many fully inked pixels `pixmap` has, and how many of them are not `tint`.
std::pair<int, int> inkOf(const QPixmap &pixmap, const QColor &tint)
{
    const QImage image = pixmap.toImage();
    int inked = 0, offTint = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 255) {
                ++inked;
                offTint += pixel.rgb() != tint.rgb();
            }
        }
    return {inked, offTint};
}

// The same symbol in several colours, one after the other (as a tint animates): each pixmap keeps its own
// colour and the same shape.
TEST(Symbols, APixmapIsTintedInOneColourAtTheRatioAsked)
{
    const QList<QColor> tints{QColor(232, 89, 12), QColor(20, 120, 230), QColor(232, 89, 12, 128)};
    QList<QPixmap> made;
    for (const QColor &tint : tints) {
        const QPixmap pixmap = pv::symbolPixmap(QStringLiteral("folder"), 16, tint, 2.0);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), QSize(32, 32));
        EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
        made.append(pixmap);
    }
    const auto [inked, offTint] = inkOf(made[0], tints[0]);
    EXPECT_GT(inked, 20);
    EXPECT_EQ(offTint, 0);
    EXPECT_EQ(inkOf(made[1], tints[1]), std::make_pair(inked, 0)) << "a second colour has another shape";
    EXPECT_EQ(inkOf(made[0], tints[0]), std::make_pair(inked, 0)) << "the first pixmap changed";
    EXPECT_EQ(inkOf(made[2], tints[2]).first, 0) << "a half-clear tint inks nothing fully";
    EXPECT_TRUE(pv::symbolPixmap(QStringLiteral("no.such.symbol"), 16, tints[0], 1.0).isNull());
    EXPECT_TRUE(pv::symbol(QStringLiteral("no.such.symbol")).isNull());
}

} // namespace
