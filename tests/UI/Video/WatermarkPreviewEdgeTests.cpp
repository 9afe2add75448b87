// The video watermark preview: the playing picture, the still and the layers are clipped to rounded corners,
// with a hairline edge inside the outline.

#include "UI/Video/VideoScreensFixture.h"

#include "UI/Components/PlayerSurface.h"

#include <gtest/gtest.h>

namespace {

bool isRed(QColor c) { return c.red() > 200 && c.green() < 70 && c.blue() < 70; }

class WatermarkPreviewEdge : public VideoScreensTest {};

TEST_F(WatermarkPreviewEdge, ThePlayingPictureHasRoundedCornersAndAHairlineEdge)
{
    open(QStringLiteral("video.watermark"));
    dropFiles({MediaFixtures::solidClip(QStringLiteral("red"), QStringLiteral("320x180"))});
    auto *preview = shown<QWidget>(QStringLiteral("watermarkEditor.preview"));
    ASSERT_NE(preview, nullptr);
    auto *surface = preview->findChild<PlayerSurface *>();
    ASSERT_NE(surface, nullptr);
    // The player's first frame, converted and painted, fills the picture's box.
    QImage shot;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        if (!surface->isVisible() || surface->frameRect().isEmpty())
            return false;
        shot = surface->grab().toImage();
        return isRed(shot.pixelColor(shot.width() / 2, shot.height() / 2));
    }, 20000));
    settle();
    const QRect box = surface->geometry();
    QImage image(preview->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    preview->render(&image);
    const QPoint topLeft = box.topLeft();
    const QColor inside = image.pixelColor(box.center().x(), box.top() + 20);
    const QColor edge = image.pixelColor(box.center().x(), box.top());
    const QColor corner = image.pixelColor(topLeft + QPoint(1, 1));
    ASSERT_TRUE(isRed(inside)) << inside.name().toStdString();
    EXPECT_FALSE(isRed(corner)) << "the corner outside the rounding shows the picture: " << corner.name().toStdString();
    // The separator line (black at a tenth in the light scheme) darkens the picture's top row.
    EXPECT_LT(edge.red(), inside.red() - 8) << "no hairline: " << edge.name().toStdString() << " vs " << inside.name().toStdString();
    // A picture row away from the edge is the picture itself.
    EXPECT_TRUE(isRed(image.pixelColor(box.center().x(), box.top() + 2)));
}

} // namespace
