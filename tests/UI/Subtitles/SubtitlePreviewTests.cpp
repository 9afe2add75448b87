// The subtitle editor's video pane on its own: the clip's thumbnail lies under the player so the box shows
// the clip before the player's frames come, a clip whose file is missing gets no player while the scrubber
// still moves the playhead and the caption, and the play symbol is drawn for the scheme.

#include "UI/Subtitles/SubtitlePreview.h"

#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/PlayerSurface.h"

#include "DesignSystem/Appearance.h"
#include "Util/ThumbnailCache.h"

#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class SubtitlePreviewTest : public TestSandbox {
protected:
    void TearDown() override
    {
        cache.cancelAll();
        pool.waitForDone();
        TestSandbox::TearDown();
    }

    QThreadPool pool;
    ThumbnailCache cache{pool};
};

TEST_F(SubtitlePreviewTest, TheClipsThumbnailLiesUnderThePlayer)
{
    const QString clip = MediaFixtures::clip(QStringLiteral("preview-320.mp4"),
                                             MediaFixtures::videoSource(2.0, QStringLiteral("320x240"))
                                                 + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p"});
    const QUrl url = QUrl::fromLocalFile(clip);
    SubtitlePreview preview(cache, {url, QSizeF(320, 240), 2.0, {}, {}, {}, {}});
    preview.resize(640, 480);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_NE(preview.controller(), nullptr);

    MediaThumbnail *thumbnail = preview.thumbnail();
    ASSERT_NE(thumbnail, nullptr);
    auto *surface = preview.findChild<PlayerSurface *>(QStringLiteral("subtitlePreview.surface"));
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(thumbnail->isVisible());
    EXPECT_EQ(thumbnail->spec().url, std::optional(url));
    EXPECT_FALSE(thumbnail->geometry().isEmpty());
    EXPECT_EQ(thumbnail->geometry(), surface->geometry());
    // Siblings draw in their order: the thumbnail first, so the player's frames cover it once they come.
    ASSERT_EQ(thumbnail->parentWidget(), surface->parentWidget());
    const QObjectList siblings = surface->parentWidget()->children();
    EXPECT_LT(siblings.indexOf(thumbnail), siblings.indexOf(surface));
    // It is the clip's own picture.
    EXPECT_TRUE(QTest::qWaitFor([&] { return thumbnail->image().has_value(); }, 10000));
}

TEST_F(SubtitlePreviewTest, AMissingClipGetsNoPlayerButTheScrubberStillMovesThePlayheadAndTheCaption)
{
    QList<double> told;
    int plays = 0;
    SubtitlePreview preview(cache, {QUrl::fromLocalFile(path(QStringLiteral("gone.mp4"))), std::nullopt, 8.0, {},
                                    [&told](double seconds) { told << seconds; }, [&plays] { ++plays; }, {}});
    const Caption caption{QUuid::createUuid(), 1.0, 2.0, QStringLiteral("hello there")};
    preview.setCaptions({caption});
    preview.resize(640, 480);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_EQ(preview.controller(), nullptr);
    ASSERT_NE(preview.thumbnail(), nullptr);
    EXPECT_TRUE(preview.thumbnail()->isVisible());

    auto *play = preview.findChild<QToolButton *>(QStringLiteral("subtitlePreview.play"));
    ASSERT_NE(play, nullptr);
    play->click();
    EXPECT_EQ(plays, 0);
    EXPECT_FALSE(preview.isPlaying());

    preview.userSeek(1.5);
    EXPECT_DOUBLE_EQ(preview.playhead(), 1.5);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_DOUBLE_EQ(told.last(), 1.5);
    ASSERT_TRUE(preview.shownCaption());
    EXPECT_EQ(preview.shownCaption()->text, caption.text);
}

/// The mean lightness of the drawn (mostly opaque) pixels of `icon`.
double inkLightness(const QIcon &icon)
{
    const QImage image = icon.pixmap(QSize(20, 20)).toImage().convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor pixel = image.pixelColor(x, y); pixel.alphaF() > 0.5) {
                sum += pixel.lightnessF();
                ++count;
            }
    return count ? sum / count : -1;
}

TEST_F(SubtitlePreviewTest, ThePlaySymbolIsDrawnForTheScheme)
{
    SubtitlePreview preview(cache, {QUrl::fromLocalFile(path(QStringLiteral("gone.mp4"))), std::nullopt, 8.0, {}, {}, {}, {}});
    auto *play = preview.findChild<QToolButton *>(QStringLiteral("subtitlePreview.play"));
    ASSERT_NE(play, nullptr);
    for (const bool dark : {true, false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        preview.setPalette(pv::Appearance::makePalette(dark));
        const double lightness = inkLightness(play->icon());
        ASSERT_GE(lightness, 0);
        if (dark)
            EXPECT_GT(lightness, 0.7);
        else
            EXPECT_LT(lightness, 0.3);
    }
}

} // namespace
