// The replace-audio preview: the playing picture is clipped to rounded corners, with a hairline edge inside
// the outline.

#include "UI/Audio/AudioScreensFixture.h"

#include "UI/Components/PlayerSurface.h"

#include <gtest/gtest.h>

namespace {

bool isRed(QColor c) { return c.red() > 200 && c.green() < 70 && c.blue() < 70; }

class ReplaceAudioPreviewEdge : public AudioScreensTest {};

TEST_F(ReplaceAudioPreviewEdge, ThePlayingPictureHasRoundedCornersAndAHairlineEdge)
{
    open(QStringLiteral("video.replaceAudio"));
    dropFiles({MediaFixtures::solidClip(QStringLiteral("red"), QStringLiteral("320x180"), 0, 2.0),
               tone(QStringLiteral("edge-2.m4a"), 2)});
    auto *preview = shown<QWidget>(QStringLiteral("replaceAudioEditor.preview"));
    ASSERT_NE(preview, nullptr);
    auto *surface = preview->findChild<PlayerSurface *>();
    ASSERT_NE(surface, nullptr);
    // The player's first frame, converted and painted, fills the picture's box.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        if (!surface->isVisible() || surface->frameRect().isEmpty())
            return false;
        const QImage shot = surface->grab().toImage();
        return isRed(shot.pixelColor(shot.width() / 2, shot.height() / 2));
    }, 20000));
    settle();
    // What the person sees: the window as drawn, the picture's box in its coordinates.
    const QRect box(surface->mapTo(window.get(), QPoint(0, 0)), surface->size());
    const QImage image = window->grab().toImage();
    const QColor inside = image.pixelColor(box.center().x(), box.top() + 20);
    ASSERT_TRUE(isRed(inside)) << inside.name().toStdString();
    // Radius 10: the pixel one in from each corner lies outside the rounding.
    for (const QPoint corner : {box.topLeft() + QPoint(1, 1), box.topRight() + QPoint(-1, 1),
                                box.bottomLeft() + QPoint(1, -1), box.bottomRight() + QPoint(-1, -1)}) {
        const QColor pixel = image.pixelColor(corner);
        EXPECT_FALSE(isRed(pixel)) << "the corner (" << corner.x() << "," << corner.y()
                                   << ") outside the rounding shows the picture: " << pixel.name().toStdString();
    }
    // The separator line (black at a tenth in the light scheme) darkens the picture's top row.
    const QColor edge = image.pixelColor(box.center().x(), box.top());
    EXPECT_LT(edge.red(), inside.red() - 8) << "no hairline: " << edge.name().toStdString() << " vs " << inside.name().toStdString();
    // The rounding is drawn smooth: pixels on the arc blend the picture with what lies behind it (a 1-bit
    // mask would give only whole picture or whole background pixels).
    int blended = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const QColor pixel = image.pixelColor(box.topLeft() + QPoint(x, y));
            if (pixel.red() > 200 && pixel.green() > 60 && pixel.green() < 170)
                ++blended;
        }
    EXPECT_GE(blended, 3) << "a jagged corner";
    EXPECT_TRUE(isRed(image.pixelColor(box.center().x(), box.top() + 2)));
}

} // namespace
