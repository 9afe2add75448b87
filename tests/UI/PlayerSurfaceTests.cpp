/*
 * Checks that video frames and GIFs appear in the right place and that nothing stale stays behind.
 * Frames reach the surface through its video sink, from a hand-made frame, a real player or a
 * controller, and frameRect tells where the current one lies, empty when there is none. Players
 * deliver frames asynchronously, so the tests wait on a condition with a time limit. The GIF test
 * follows the view's movie as its URL changes.
 */
#include "UI/Components/AnimatedGifView.h"
#include "UI/Components/HeroPlayerController.h"
#include "UI/Components/PlayerSurface.h"

#include "Support/MediaFixtures.h"

#include <QFile>
#include <QMediaPlayer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>

namespace {

/// A solid frame as the player's sink would deliver it.
QVideoFrame solidFrame(QSize size, QColor colour)
{
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_BGRA8888));
    EXPECT_TRUE(frame.map(QVideoFrame::WriteOnly));
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    // Copied row by row because a mapped frame may pad its lines, so its line length can exceed
    // width × 4 bytes.
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), image.constScanLine(y), size_t(size.width()) * 4);
    frame.unmap();
    return frame;
}

TEST(PlayerSurface, WideFrameInASquareLeavesClearBands)
{
    PlayerSurface surface;
    surface.resize(160, 160);
    EXPECT_TRUE(surface.frameRect().isEmpty());
    QSignalSpy shown(&surface, &PlayerSurface::frameShown);
    surface.videoSink()->setVideoFrame(solidFrame({160, 90}, Qt::red));
    // The frame fills the width, and the spare height is split evenly: (160 − 90) / 2 = 35. The
    // rectangle is known at once, while the picture is converted later, hence the wait below.
    EXPECT_EQ(surface.frameRect(), QRect(0, 35, 160, 90));
    ASSERT_TRUE(shown.wait(5000)) << "the frame was never converted";

    QImage image(surface.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Drawing only the children leaves out the window background, which would otherwise fill the
    // bands and hide their transparency.
    surface.render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(80, 10).alpha(), 0);  // band above
    EXPECT_EQ(image.pixelColor(80, 150).alpha(), 0); // band below
    EXPECT_EQ(image.pixelColor(80, 80), QColor(Qt::red));
}

TEST(PlayerSurface, ShowsTheFramesOfARealPlayer)
{
    QMediaPlayer player;
    PlayerSurface surface;
    surface.resize(320, 320);
    surface.setPlayer(&player);
    player.setSource(QUrl::fromLocalFile(MediaFixtures::h264WithAudio()));
    // Pausing is enough to get a frame, without the clip running on.
    player.pause();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !surface.frameRect().isEmpty(); }, 10000));
    EXPECT_EQ(surface.frameRect(), QRect(0, 40, 320, 240)); // the 4:3 clip
    surface.setPlayer(nullptr);
    EXPECT_TRUE(surface.frameRect().isEmpty());
}

TEST(PlayerSurface, ShowsOnlyTheNewControllersFramesOnceItIsSwapped)
{
    const QUrl narrow = QUrl::fromLocalFile(MediaFixtures::h264WithAudio()); // 160 × 120
    // The two clips differ in shape so that the rectangle alone tells them apart. In a 320 square,
    // 160 × 120 scales to 320 × 240 at y = 40, and 320 × 120 stays as it is at y = 100.
    const QUrl wide = QUrl::fromLocalFile(MediaFixtures::clip(
        QStringLiteral("surface-wide.mp4"),
        MediaFixtures::videoSource(1.0, QStringLiteral("320x120")) + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p"}));
    PlayerSurface surface;
    surface.resize(320, 320);
    auto first = std::make_unique<HeroPlayerController>(narrow, 2.0);
    surface.setController(first.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !surface.frameRect().isEmpty(); }, 10000));
    EXPECT_EQ(surface.frameRect(), QRect(0, 40, 320, 240));

    // The first player still holds the surface's old sink on its thread; it goes at once, as owners let it.
    const QPointer<QVideoSink> oldSink = surface.videoSink();
    HeroPlayerController second(wide, 1.0);
    surface.setController(&second);
    // The swap clears the old frame at once; otherwise the next wait would succeed on the old
    // file's rectangle.
    EXPECT_TRUE(surface.frameRect().isEmpty());
    first->tearDown();
    first.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !surface.frameRect().isEmpty(); }, 10000));
    EXPECT_EQ(surface.frameRect(), QRect(0, 100, 320, 120)) << "a frame of the old file was shown";
    // The old sink is deleted once the first player has let go of it, after every frame it sent: none of
    // those late frames replaces the new file's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return oldSink.isNull(); }, 10000)) << "the first player kept the old sink";
    // Checked again now that the old sink is gone, since a late frame could have arrived after the
    // first check.
    EXPECT_EQ(surface.frameRect(), QRect(0, 100, 320, 120));

    surface.setPlayer(nullptr); // lets go of a controller too
    EXPECT_TRUE(surface.frameRect().isEmpty());
    second.tearDown();
}

TEST(AnimatedGifView, ReloadsOnlyOnANewUrlAndRefusesLargeFiles)
{
    const QUrl gif = QUrl::fromLocalFile(MediaFixtures::clip(
        QStringLiteral("gif-view.gif"), {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                         QStringLiteral("testsrc2=size=64x48:rate=10:duration=1")}));
    AnimatedGifView view(gif);
    ASSERT_TRUE(view.movie());
    EXPECT_TRUE(view.movie()->isValid());
    const QMovie *first = view.movie();
    // The same movie object shows that setting the same URL does not load the file again.
    view.setUrl(gif);
    EXPECT_EQ(view.movie(), first);

    QTemporaryDir dir;
    QFile large(dir.filePath(QStringLiteral("large.gif")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size that must be refused.
    ASSERT_TRUE(large.resize(AnimatedGifView::maximumBytes + 1)); // sparse: costs no disk
    large.close();
    view.setUrl(QUrl::fromLocalFile(large.fileName()));
    // Refusing a file also drops the GIF shown before. The large file's URL came in between, so
    // the first GIF counts as new below and loads again.
    EXPECT_FALSE(view.movie());
    view.setUrl(gif);
    EXPECT_TRUE(view.movie());
}

} // namespace
