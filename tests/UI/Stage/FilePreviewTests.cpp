/*
 * Drives the file preview with a generated clip and checks its chips, layout and transport bar,
 * and how long its player lives; the last test covers the progress ring alone. Showing a preview
 * of a playable clip gives it a controller, which its transport bar shares. Hiding the preview or
 * taking the controller away clears it on both sides. The clip must therefore be shown before a
 * test can ask for its player.
 */
#include "UI/Stage/StageFakes.h"

#include "UI/Components/HeroPlayerController.h"
#include "UI/Components/PlayerSurface.h"
#include "UI/Stage/FilePreview.h"
#include "UI/Stage/PreviewChip.h"
#include "UI/Stage/ProgressRing.h"
#include "UI/Stage/TransportBar.h"

#include "Support/MediaFixtures.h"
#include "Util/MediaProbe.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

/// A 65-second 1080p H.264 clip, made fast: few frames, the fastest preset, the lowest quality.
FileItem probedClip()
{
    const QString path = MediaFixtures::clip(
        QStringLiteral("stage-65s-1080p.mp4"),
        MediaFixtures::videoSource(65, QStringLiteral("1920x1080"), 2) +
            QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-crf", "51", "-pix_fmt", "yuv420p"});
    FileItem item = *FileItem::fromUrl(QUrl::fromLocalFile(path));
    // When the probe fails the item comes back without these facts, and the preview tests that
    // depend on the duration fail at their own checks.
    const auto info = MediaProbe::probe(item.url);
    if (info) {
        item.durationSeconds = info->duration;
        item.pixelSize = info->pixelSize;
        item.codecSummary = info->codec;
    }
    return item;
}

// Searches all descendants by object name and gives null when there is no match, so the first
// lookup in a test is asserted before a chip is used.
PreviewChip *chip(const QWidget &preview, const char *name)
{
    return preview.findChild<PreviewChip *>(QString::fromLatin1(name));
}

TEST(FilePreview, ShowsTheProbedFactsPlaysAndScrubsToTheEnd)
{
    const FileItem clip = probedClip();
    ASSERT_TRUE(clip.durationSeconds.has_value());
    TestServices services;
    int removed = 0;
    // The braces hold the file, the callback for the remove button, whether the preview is dimmed,
    // and a maker for a widget laid over it.
    FilePreview preview(services.services(), {clip, [&removed] { ++removed; }, false, {}});
    preview.resize(900, 500);
    preview.show();

    ASSERT_NE(chip(preview, "filePreview.formatChip"), nullptr);
    EXPECT_EQ(chip(preview, "filePreview.formatChip")->text(), QStringLiteral("1080p · H.264"));
    EXPECT_EQ(chip(preview, "filePreview.durationChip")->text(), QStringLiteral("1:05"));
    EXPECT_EQ(preview.mediaBox()->width(), 780); // 16:9 inside 780 × 440
    // The width is the tighter limit: 780 × 9 / 16 = 438.75, while filling the height of 440 would
    // need a width of about 782. The tolerance allows either way of rounding.
    EXPECT_NEAR(preview.mediaBox()->height(), 439, 1);
    auto *bar = preview.findChild<TransportBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->readoutText(), QStringLiteral("0:00 / 1:05"));
    ASSERT_NE(preview.controller(), nullptr);
    EXPECT_EQ(bar->controller(), preview.controller());

    auto *scrubber = bar->findChild<QWidget *>(QStringLiteral("transportBar.scrubber"));
    // The click lands 40 pixels past the right edge, as when a drag overshoots, and has to count
    // as the end of the clip. The readout is checked without waiting, so it must follow the click
    // itself and not the player's later seek.
    QTest::mouseClick(scrubber, Qt::LeftButton, {}, QPoint(scrubber->width() + 40, scrubber->height() / 2));
    EXPECT_EQ(bar->readoutText(), QStringLiteral("1:05 / 1:05"));
    QTest::mouseClick(scrubber, Qt::LeftButton, {}, QPoint(-20, scrubber->height() / 2));
    EXPECT_EQ(bar->readoutText(), QStringLiteral("0:00 / 1:05"));

    QTest::mouseClick(preview.findChild<QWidget *>(QStringLiteral("filePreview.remove")), Qt::LeftButton, {},
                      QPoint(10, 10));
    EXPECT_EQ(removed, 1);

    // Hiding gives the player up while the preview and its bar live on, so the bar must drop its
    // pointer as well.
    preview.hide();
    EXPECT_EQ(preview.controller(), nullptr);
    EXPECT_EQ(bar->controller(), nullptr);
}

TEST(FilePreview, MakesNoPlayerForAMissingFileOrAPictureAndHidesDecorationsWhenDimmed)
{
    TestServices services;
    FileItem missing(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/nowhere/clip.mp4")), FileKind::video, 9);
    // Set by hand because there is no file to probe; the total in the readout thus comes from the
    // item and needs no player.
    missing.durationSeconds = 65;
    // The empty callback is what leaves out the remove button checked below.
    FilePreview preview(services.services(), {missing, {}, false, {}});
    preview.show();
    EXPECT_EQ(preview.controller(), nullptr);
    EXPECT_EQ(preview.findChild<TransportBar *>()->readoutText(), QStringLiteral("0:00 / 1:05"));
    EXPECT_EQ(preview.findChild<QWidget *>(QStringLiteral("filePreview.remove")), nullptr);

    const FileItem clip = probedClip();
    // A removal callback is given here, yet no button is expected: dimming takes precedence over
    // it.
    FilePreview dimmed(services.services(), {clip, [] {}, true, [](QWidget *parent) {
                                                 return new ProgressRing(0.125, ProgressRing::defaultSize, parent);
                                             }});
    dimmed.show();
    EXPECT_EQ(dimmed.findChild<PreviewChip *>(), nullptr);
    EXPECT_EQ(dimmed.findChild<TransportBar *>(), nullptr);
    EXPECT_EQ(dimmed.findChild<QWidget *>(QStringLiteral("filePreview.remove")), nullptr);
    ASSERT_NE(dimmed.findChild<ProgressRing *>(), nullptr);
    // 0.125 is 12.5 percent, and the half rounds up to 13.
    EXPECT_EQ(dimmed.findChild<ProgressRing *>()->figureText(), QStringLiteral("13%"));

    // Another video on screen gets a player of its own.
    FilePreview swapped(services.services(), {missing, {}, false, {}});
    swapped.show();
    EXPECT_EQ(swapped.controller(), nullptr);
    swapped.setFile(clip);
    // Objects released with deleteLater stay in the widget tree until this event is delivered.
    // Flushing it keeps findChild from returning a bar that belonged to the previous file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(swapped.controller(), nullptr);
    EXPECT_EQ(swapped.findChild<TransportBar *>()->controller(), swapped.controller());
}

TEST(FilePreview, HandsItsPlayerOverWithItsPictureAndMakesNoOther)
{
    const FileItem clip = probedClip();
    TestServices services;
    FilePreview preview(services.services(), {clip, {}, false, {}});
    preview.resize(900, 500);
    preview.show();
    // A QPointer turns null if its object is deleted, so the comparison below also proves that the
    // same player survived the handover.
    const QPointer<HeroPlayerController> player = preview.controller();
    ASSERT_TRUE(player);
    // Waiting for a first picture shows that the preview was receiving frames, so a count of zero
    // later means it was disconnected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.shownFrame().isValid(); }, 10000));

    // The caller now owns the player. It must come without a parent, or the widget tree and the
    // unique_ptr would both delete it.
    std::unique_ptr<HeroPlayerController> taken(preview.takeController());
    ASSERT_EQ(taken.get(), player.data());
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_EQ(preview.controller(), nullptr);
    EXPECT_EQ(preview.findChild<TransportBar *>()->controller(), nullptr);
    // The player moves on without the preview showing its pictures.
    auto *surface = preview.findChild<PlayerSurface *>();
    ASSERT_NE(surface, nullptr);
    QSignalSpy framesShown(surface, &PlayerSurface::frameShown);
    taken->scrub(1.0);
    // The scrub is given in seconds and the position in milliseconds, so 1.0 settles at 1000.
    EXPECT_TRUE(QTest::qWaitFor([&] { return taken->isSettled() && taken->position() == 1000; }, 10000));
    // The absence of a signal cannot be waited for, so late frames get a fixed time to arrive.
    QTest::qWait(200);
    EXPECT_EQ(framesShown.count(), 0) << "the preview still takes its pictures";
    // Showing is what normally creates a player; after a handover it must not.
    preview.hide();
    preview.show();
    EXPECT_EQ(preview.controller(), nullptr) << "a second player was made";
    taken->tearDown();
}

// Figure and arc part ways outside 0 to 1: a fraction of 1.2 still reads 120% but draws a full
// arc, and -0.05 reads -5% and draws none. NaN and infinity have no meaningful percentage, so both
// give 0% and an empty arc.
TEST(ProgressRing, ReadsTheUnclampedPercentAndNonFiniteAsZero)
{
    const struct {
        double fraction;
        const char *figure;
        double arc;
    } cases[] = {{0.125, "13%", 0.125},
                 {1.2, "120%", 1.0},
                 {-0.05, "-5%", 0.0},
                 {std::numeric_limits<double>::quiet_NaN(), "0%", 0.0},
                 {std::numeric_limits<double>::infinity(), "0%", 0.0}};
    for (const auto &c : cases) {
        ProgressRing ring(c.fraction);
        EXPECT_EQ(ring.figureText(), QString::fromLatin1(c.figure)) << c.fraction;
        EXPECT_DOUBLE_EQ(ring.drawnArc(), c.arc) << c.fraction;
        // Dropping the last character removes the percent sign, so "13%" becomes "13 percent".
        EXPECT_EQ(ring.accessibleName(), QString::fromLatin1(c.figure).chopped(1) + QStringLiteral(" percent"));
        ring.grab(); // paints without tripping on the value
    }
}

} // namespace
