#include "DesignSystem/Kit/NinePieces.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <gtest/gtest.h>

namespace {

/// A rounded, outlined, half-clear card: its middle is one colour.
void drawCard(QPainter &painter, const QRectF &rect)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, QColor(200, 120, 40, 180));
    painter.setPen(QPen(QColor(20, 20, 20, 200), 1));
    painter.drawPath(path);
}

QImage painted(const pv::NinePieceImage &look, QSize size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    look.paint(painter, QRegion(QRect(QPoint(), size)));
    return image;
}

// A long card made longer or shorter keeps the piece it has: nothing is drawn again, and it paints at its new
// size exactly what a piece made for that size paints. A size that changes the piece, or a new look, draws.
TEST(NinePieces, ANewSizeWithTheSamePieceKeepsItAndPaintsWhatAFreshOneDoes)
{
    const QSize corner(14, 14); // pieces of at most 2 × 14 + 64 = 92 points a side
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        int draws = 0;
        const auto draw = [&](QPainter &painter, const QRectF &rect) {
            ++draws;
            drawCard(painter, rect);
        };
        pv::NinePieceImage kept;
        ASSERT_TRUE(kept.make(QSize(92, 92), ratio, corner, false, draw)); // kept whole: the piece is the card
        for (const QSize size : {QSize(400, 300), QSize(360, 420), QSize(92, 92)}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
            EXPECT_FALSE(kept.make(size, ratio, corner, false, draw)) << "the same piece was drawn again";
            pv::NinePieceImage fresh;
            fresh.make(size, ratio, corner, false, drawCard);
            EXPECT_EQ(painted(kept, size, ratio), painted(fresh, size, ratio));
        }
        EXPECT_EQ(draws, 1);
        EXPECT_TRUE(kept.make(QSize(60, 420), ratio, corner, false, draw)) << "a side shorter than the piece";
        EXPECT_TRUE(kept.make(QSize(60, 420), ratio, corner, true, draw)) << "a new look";
        EXPECT_TRUE(kept.make(QSize(60, 420), ratio, QSize(20, 20), false, draw)) << "a new corner";
    }
}

} // namespace
