/*
 * Drives a VideoScrubber by clicks, drags, keys, typed times and accessible slider values, and
 * checks the playhead, the ranges it reports and the player it holds. Most tests build a
 * `Scrubber`, which shows the view 600 pixels wide and keeps the latest reported ranges; input
 * goes to the track or a named child, and results are read back from the view or from `reported`.
 * Tests that need pictures or playback open clips from MediaFixtures, while the other scrubbers
 * name a missing file. The closing test checks the position arithmetic without building a widget.
 */
#include "UI/Components/HeroPlayerController.h"
#include "UI/Components/PlayerSurface.h"
#include "UI/Components/ScrubberRules.h"
#include "UI/Components/ScrubberTrack.h"
#include "UI/Components/TimecodeField.h"
#include "UI/Components/VideoScrubber.h"

#include "DesignSystem/Kit/Label.h"
#include "Util/Format.h"
#include "Util/ThumbnailCache.h"
#include "Util/WaveformCache.h"

#include "Support/MediaFixtures.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QVideoFrame>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The pool comes first because members are built in order and destroyed in reverse: both caches
// are given it, so it must exist before them and outlast them.
struct Services {
    QThreadPool pool;
    ThumbnailCache thumbnails{pool};
    WaveformCache waveforms{pool};
    // A QThreadPool cannot be copied, so the bundle refers to this object's pool, and this object
    // has to outlive any scrubber built from it.
    VideoScrubber::Services refs() { return {thumbnails, waveforms, pool}; }
};

/// A scrubber 600 wide over `duration` seconds of `url` (a missing file unless given), shown, with the
/// ranges it reports kept in `reported`.
struct Scrubber {
    Services services;
    // Each report replaces the list, so its size is the number of ranges in the latest report, not
    // the number of reports.
    QList<TrimSegment> reported;
    std::unique_ptr<VideoScrubber> view;

    explicit Scrubber(double duration, QList<TrimSegment> segments = {}, std::optional<QUuid> active = {},
                      QUrl url = QUrl::fromLocalFile(QStringLiteral("/nowhere/clip.mp4")))
    {
        VideoScrubber::Spec spec;
        spec.url = url;
        spec.duration = duration;
        spec.segments = segments;
        spec.activeId = active;
        // The callback holds `this`, which stays valid because the unique_ptr rules out copying
        // and the declared destructor rules out an implicit move.
        spec.onRangesChanged = [this](const QList<TrimSegment> &s, const std::optional<QUuid> &) { reported = s; };
        view = std::make_unique<VideoScrubber>(services.refs(), spec);
        view->resize(600, view->sizeHint().height());
        view->show();
        // The checks here are EXPECT because gtest's ASSERT macros return from the function, which
        // a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // The tests' pixel positions rest on this width: over 60 seconds, ten pixels are one
        // second.
        EXPECT_EQ(track()->width(), 600);
    }
    // The view goes while `reported` and `services` are still alive, since its callback writes to
    // the first and it was built on the second.
    ~Scrubber() { view.reset(); }

    ScrubberTrack *track() const { return view->findChild<ScrubberTrack *>(); }
    // Gives null when the view has no child of type T with that name.
    template <typename T = QWidget>
    T *part(const char *name) const { return view->findChild<T *>(QLatin1String(name)); }

    /// Presses at `from` on the track, moves to `to` with the button held, releases there.
    void drag(double from, double to) const
    {
        const int y = track()->height() / 2;
        QTest::mousePress(track(), Qt::LeftButton, {}, QPoint(int(from), y));
        // A move has no button of its own, so NoButton is its cause and LeftButton the button
        // still held. The event goes straight to the track, so `to` may lie outside it, as -40 or
        // 900 do.
        QMouseEvent move(QEvent::MouseMove, QPointF(to, y), track()->mapToGlobal(QPointF(to, y)), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(track(), &move);
        QTest::mouseRelease(track(), Qt::LeftButton, {}, QPoint(int(to), y));
    }
};

// Each call makes a fresh id, so ranges with equal times can still be told apart; tests that need
// the id keep the returned value.
TrimSegment range(double start, double end) { return TrimSegment{QUuid::createUuid(), start, end}; }

TEST(VideoScrubber, TakesOverAnOpenPlayerAndKeepsItsPictureOnShow)
{
    const QUrl url = QUrl::fromLocalFile(MediaFixtures::clip(
        QStringLiteral("scrubber-adopt.mp4"),
        MediaFixtures::videoSource(3, QStringLiteral("320x180")) + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p"}));
    // A preview shown before the scrubber: its player open on the clip, paused on its first picture.
    QPointer<HeroPlayerController> player = new HeroPlayerController(url, 3);
    // Kept outside the block so that the picture outlives the surface it was taken from and can be
    // handed over with the player.
    QVideoFrame shown;
    {
        PlayerSurface before;
        before.setController(player);
        ASSERT_TRUE(QTest::qWaitFor([&] { return before.videoSink()->videoFrame().isValid(); }, 10000));
        shown = before.videoSink()->videoFrame();
        // Detaches the player before the surface is destroyed, so that it moves on to the scrubber
        // without a tie to the old one.
        before.setPlayer(nullptr);
    }

    Services services;
    VideoScrubber::Spec spec;
    spec.url = url;
    spec.duration = 3;
    spec.pixelSize = QSizeF(320, 180);
    VideoScrubber view(services.refs(), spec);
    // Adoption comes before show(), because a scrubber opens its own file when shown; the other
    // order could leave two players.
    view.adoptPlayer(player, shown);
    view.resize(600, view.sizeHint().height());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    ASSERT_TRUE(player);
    // Ownership passes by QObject parenting: the player, created without a parent, now lives and
    // dies with the view.
    EXPECT_EQ(player->parent(), &view);
    EXPECT_EQ(view.findChildren<HeroPlayerController *>().size(), 1) << "a second player was started";
    auto *surface = view.findChild<PlayerSurface *>();
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->frameRect().isEmpty()) << "the picture on show did not come along";
    // The thumbnail under it goes once the picture is painted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.findChild<QWidget *>(QStringLiteral("videoScrubber.thumbnail"))->isHidden(); }, 5000));
    view.seek(2);
    EXPECT_DOUBLE_EQ(player->playhead(), 2);

    // A scrubber with a player already tears down one offered to it.
    QPointer<HeroPlayerController> extra = new HeroPlayerController(url, 3);
    // The refused player may be removed by a deferred delete, which waits for an event loop. The
    // test body runs none here, so the delete is delivered by hand before the QPointer is expected
    // to be null.
    view.adoptPlayer(extra);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(extra);
    EXPECT_EQ(view.findChildren<HeroPlayerController *>().size(), 1);
}

TEST(VideoScrubber, AClickOnTheTrackMovesThePlayheadThereAndPauses)
{
    Scrubber s(60);
    QTest::mouseClick(s.track(), Qt::LeftButton, {}, QPoint(150, 20));
    // 150 of 600 pixels is a quarter of the track, and so 15 of the 60 seconds.
    EXPECT_DOUBLE_EQ(s.view->playhead(), 15);
    EXPECT_FALSE(s.view->isPlaying());
    s.drag(150, 900); // past the end of the track
    EXPECT_DOUBLE_EQ(s.view->playhead(), 60);
    EXPECT_EQ(s.part<pv::Label>("videoScrubber.time")->text(), QStringLiteral("1:00.00 / 1:00.00"));
}

// `toX` is the pixel where the drag ends, while `start`, `end` and `playhead` are the seconds
// expected after it, for a range that began as 10 to 20.
struct HandleCase {
    const char *name;
    bool startHandle;
    double toX;
    double start, end, playhead;
};

class ScrubberHandles : public ::testing::TestWithParam<HandleCase> {};

TEST_P(ScrubberHandles, MoveTheirEdgeHeldByTheOtherAndThePlayheadFollowsThePointer)
{
    const HandleCase &c = GetParam();
    // The range is passed as the active one too, since the track has handles for the active range
    // alone.
    const TrimSegment first = range(10, 20);
    Scrubber s(60, {first}, first.id);
    const QRectF handle = s.track()->handleRect(c.startHandle);
    ASSERT_FALSE(handle.isEmpty());
    s.drag(handle.center().x(), c.toX);
    ASSERT_EQ(s.reported.size(), 1);
    EXPECT_NEAR(s.reported.first().start, c.start, 1e-9);
    EXPECT_NEAR(s.reported.first().end, c.end, 1e-9);
    EXPECT_EQ(s.view->segments(), s.reported);
    // The playhead goes where the pointer is, even when the edge was stopped earlier, so it can
    // end up outside the range.
    EXPECT_NEAR(s.view->playhead(), c.playhead, 1e-9);
}

// At ten pixels a second, x 250 means 25 s: the start stops 0.05 s short of the end, at 19.95, and
// the playhead goes to 25. Likewise x 50 means 5 s, and the end stops at 10.05. Positions -40 and
// 700 would be -4 s and 70 s, so edge and playhead are both held to the file, at 0 and 60.
INSTANTIATE_TEST_SUITE_P(Drags, ScrubberHandles,
                         ::testing::Values(HandleCase{"startPastEnd", true, 250, 19.95, 20, 25},
                                           HandleCase{"endBeforeStart", false, 50, 10, 10.05, 5},
                                           HandleCase{"startBelowZero", true, -40, 0, 20, 0},
                                           HandleCase{"endPastTheFile", false, 700, 10, 60, 60}),
                         [](const auto &info) { return std::string(info.param.name); });

// Assistive technology reads the active range's edges as two sliders over the file's seconds and moves them
// as a drag would, held by the same rules; with no active range the handles are not there to move.
TEST(VideoScrubber, TheHandlesAreSlidersThatAssistiveTechnologyMoves)
{
    // Collects the track's accessible children by name, passing over those that are not sliders.
    // The result is a hash, so its order means nothing and the names are compared as a set.
    const auto handles = [](const Scrubber &s) {
        QHash<QString, QAccessibleInterface *> found;
        QAccessibleInterface *track = QAccessible::queryAccessibleInterface(s.track());
        for (int index = 0; index < track->childCount(); ++index) {
            QAccessibleInterface *child = track->child(index);
            if (child->role() == QAccessible::Slider)
                found.insert(child->text(QAccessible::Name), child);
        }
        return found;
    };
    const TrimSegment first = range(10, 20);
    Scrubber s(60, {first}, first.id);
    const auto sliders = handles(s);
    ASSERT_EQ(QSet<QString>(sliders.keyBegin(), sliders.keyEnd()),
              (QSet<QString>{QStringLiteral("Start handle"), QStringLiteral("End handle")}));
    QAccessibleInterface *start = sliders.value(QStringLiteral("Start handle"));
    QAccessibleInterface *end = sliders.value(QStringLiteral("End handle"));
    ASSERT_NE(start->valueInterface(), nullptr);
    EXPECT_DOUBLE_EQ(start->valueInterface()->currentValue().toDouble(), 10);
    EXPECT_DOUBLE_EQ(end->valueInterface()->currentValue().toDouble(), 20);
    EXPECT_DOUBLE_EQ(end->valueInterface()->maximumValue().toDouble(), 60);
    EXPECT_FALSE(start->state().invisible);
    EXPECT_EQ(start->text(QAccessible::Value), QStringLiteral("0:10.00"));
    // Accessible rectangles are in screen coordinates, so the track's own rectangle is mapped to
    // the screen before the two are compared.
    EXPECT_TRUE(start->rect().intersects(QRect(s.track()->mapToGlobal(QPoint(0, 0)), s.track()->size())));

    start->valueInterface()->setCurrentValue(15.0);
    ASSERT_EQ(s.reported.size(), 1);
    EXPECT_DOUBLE_EQ(s.reported.first().start, 15);
    EXPECT_DOUBLE_EQ(start->valueInterface()->currentValue().toDouble(), 15);
    end->valueInterface()->setCurrentValue(5.0); // before the start: held just after it
    // The start has just moved to 15, and the shortest range allowed is 0.05 s, hence 15.05.
    EXPECT_NEAR(s.reported.first().end, 15.05, 1e-9);

    // Without ranges none is active: the sliders report themselves invisible, and setting a value
    // must not reach the callback, so `reported` stays as empty as it began.
    Scrubber idle(60);
    for (QAccessibleInterface *handle : handles(idle)) {
        EXPECT_TRUE(handle->state().invisible);
        handle->valueInterface()->setCurrentValue(3.0);
    }
    EXPECT_TRUE(idle.reported.isEmpty());
}

TEST(VideoScrubber, AddingAndRemovingRanges)
{
    const TrimSegment first = range(0, 10);
    Scrubber s(60, {first}, first.id);
    auto *add = s.part<QPushButton>("videoScrubber.add");
    auto *remove = s.part<QPushButton>("videoScrubber.remove");
    EXPECT_FALSE(remove->isVisible()) << "one range cannot be removed";

    s.view->seek(50);
    add->click();
    ASSERT_EQ(s.reported.size(), 2);
    EXPECT_DOUBLE_EQ(s.reported.last().start, 50);
    // The new range starts at the playhead and runs to the file's end, ten seconds on; it is
    // appended to the list and becomes active.
    EXPECT_DOUBLE_EQ(s.reported.last().end, 60);
    EXPECT_EQ(s.view->activeId(), s.reported.last().id);
    EXPECT_TRUE(remove->isVisible());

    // Only 0.01 s is left after the playhead, less than the shortest range of 0.05 s, so the start
    // is drawn back to 59.95 instead of the end passing 60.
    s.view->seek(59.99);
    add->click();
    EXPECT_NEAR(s.reported.last().start, 59.95, 1e-9);
    EXPECT_DOUBLE_EQ(s.reported.last().end, 60);

    remove->click();
    // The two adds had made three ranges, so one removal leaves two.
    EXPECT_EQ(s.reported.size(), 2);
    EXPECT_EQ(s.view->activeId(), first.id) << "the first remaining range becomes active";
}

TEST(VideoScrubber, AClickOnAnotherBandMakesItActive)
{
    const TrimSegment first = range(0, 10);
    const TrimSegment second = range(30, 40);
    Scrubber s(60, {first, second}, first.id);
    // Pixel 350 is 35 s, inside the second range and well clear of the first.
    QTest::mouseClick(s.track(), Qt::LeftButton, {}, QPoint(350, 20));
    EXPECT_EQ(s.view->activeId(), second.id);
}

TEST(VideoScrubber, TheStartFieldTakesATypedTimeAndPutsBackWhatIsNotOne)
{
    const TrimSegment only = range(0, 100);
    Scrubber s(120, {only}, only.id);
    auto *start = s.part<TimecodeField>("videoScrubber.start");
    start->setText(QStringLiteral("1:30"));
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(s.view->segments().first().start, 90);
    start->clearFocus();
    // Setting the ranges again makes the field's text come from the range, so `shown` is the
    // field's own form of 90 s and the text that a rejected entry must return to.
    s.view->setRanges(s.view->segments(), only.id);
    const QString shown = start->text();
    // A doubled colon, letters and an empty field are all refused: the text goes back and the
    // start stays at 90.
    for (const char *typed : {"1::2", "abc", ""}) {
        start->setText(QLatin1String(typed));
        QTest::keyClick(start, Qt::Key_Return);
        EXPECT_EQ(start->text(), shown) << typed;
        EXPECT_DOUBLE_EQ(s.view->segments().first().start, 90) << typed;
    }
}

// A typed time reaches the ranges the screen keeps once the field is left, by Tab or by a click on another
// control, and the field then shows the range's time.
TEST(VideoScrubber, ATypedTimeCountsWhenTheFieldIsLeft)
{
    // Each way of leaving gets a fresh scrubber, so that a report from the first round cannot
    // satisfy the second.
    for (const bool tab : {true, false}) {
        const TrimSegment only = range(0, 100);
        Scrubber s(120, {only}, only.id);
        // A widget has keyboard focus only in an active window, so the focus steps below depend on
        // this wait.
        s.view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.view.get()));
        auto *start = s.part<TimecodeField>("videoScrubber.start");
        auto *end = s.part<TimecodeField>("videoScrubber.end");
        start->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return start->hasFocus(); }, 5000));
        // With the old time selected, the typed characters replace it instead of being inserted
        // into it.
        start->selectAll();
        QTest::keyClicks(start, QStringLiteral("1:30"));
        if (tab)
            QTest::keyClick(start, Qt::Key_Tab);
        else
            QTest::mouseClick(end, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !start->hasFocus(); }, 5000)) << tab;
        ASSERT_EQ(s.reported.size(), 1) << tab;
        EXPECT_DOUBLE_EQ(s.reported.first().start, 90) << tab;
        EXPECT_DOUBLE_EQ(s.reported.first().end, 100) << tab;
        EXPECT_EQ(start->text(), Format::timecode(90)) << tab;
    }
}

TEST(VideoScrubber, TheIKeySetsTheStartOnlyWithAnActiveRange)
{
    const TrimSegment only = range(0, 30);
    Scrubber s(60, {only}, only.id);
    s.view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.view.get()));
    s.view->seek(5);
    QTest::keyClick(s.view.get(), Qt::Key_I);
    EXPECT_DOUBLE_EQ(s.view->segments().first().start, 5);
    s.view->seek(25);
    QTest::keyClick(s.view.get(), Qt::Key_O);
    EXPECT_DOUBLE_EQ(s.view->segments().first().end, 25);

    // Puts the original 0 to 30 range back with none active, so a start of 7 afterwards would show
    // that the key had still worked.
    s.view->setRanges({only}, std::nullopt);
    s.view->seek(7);
    QTest::keyClick(s.view.get(), Qt::Key_I);
    EXPECT_DOUBLE_EQ(s.view->segments().first().start, 0) << "no active range: I does nothing";
    EXPECT_TRUE(s.track()->handleRect(true).isEmpty());
    for (const char *name : {"videoScrubber.start", "videoScrubber.end"}) {
        auto *field = s.part<TimecodeField>(name);
        EXPECT_FALSE(field->isEnabled()) << name;
        EXPECT_EQ(field->text(), QStringLiteral("0:00.00")) << name;
    }
}

TEST(VideoScrubber, PlayNearTheEndStartsFromTheBeginning)
{
    Scrubber s(2.0, {}, {}, QUrl::fromLocalFile(MediaFixtures::h264WithAudio()));
    ASSERT_TRUE(s.view->hasPlayer());
    // 1.97 is 0.03 s from the end, near enough for play to begin again at zero. The check allows
    // up to 0.5 because playback may already have moved on.
    s.view->seek(1.97);
    s.view->togglePlay();
    EXPECT_TRUE(s.view->isPlaying());
    EXPECT_LT(s.view->playhead(), 0.5);
    QTest::mouseClick(s.track(), Qt::LeftButton, {}, QPoint(300, 20));
    EXPECT_FALSE(s.view->isPlaying()) << "a seek pauses";
    // Here 600 pixels cover two seconds, so pixel 300 is one second.
    EXPECT_DOUBLE_EQ(s.view->playhead(), 1.0);
    s.view->togglePlay();
    EXPECT_DOUBLE_EQ(s.view->playhead(), 1.0) << "earlier than the end: plays from the playhead";
    s.view->togglePlay();
}

TEST(VideoScrubber, OpensItsFileWhenShownSoTheFirstFrameCoversTheThumbnailBeforePlay)
{
    const QUrl url = QUrl::fromLocalFile(MediaFixtures::h264WithAudio());
    Scrubber s(2.0, {}, {}, url);
    const auto players = s.view->findChildren<HeroPlayerController *>();
    ASSERT_EQ(players.size(), 1);
    EXPECT_EQ(players.first()->source(), url);
    auto *surface = s.view->findChild<PlayerSurface *>();
    ASSERT_TRUE(surface);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !surface->frameRect().isEmpty(); }, 10000)) << "no frame before play";
    EXPECT_FALSE(s.view->isPlaying());
    QWidget *thumbnail = s.part("videoScrubber.thumbnail");
    // The thumbnail is hidden only after a frame is there, which keeps the preview from going
    // blank while the file opens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !thumbnail->isVisibleTo(s.view.get()); }, 10000));

    s.view->hide(); // the player goes, and the thumbnail shows again for the next time
    EXPECT_FALSE(s.view->hasPlayer());
    // isVisibleTo() asks whether the thumbnail would show if the view did; isVisible() would be
    // false here whatever its state, as the view is hidden.
    EXPECT_TRUE(thumbnail->isVisibleTo(s.view.get()));
}

TEST(VideoScrubber, ANewFileWhileThePlayerStillOpensTheOldOneLeavesOnlyTheNewFilesPlayer)
{
    Scrubber s(2.0, {}, {}, QUrl::fromLocalFile(MediaFixtures::h264WithAudio())); // 160 × 120
    // The new clip is twice as wide in proportion as the first, about 2.67 against 1.33, so a
    // leftover frame would fall far outside the 0.05 allowed below for whole-pixel rounding.
    const QUrl wide = QUrl::fromLocalFile(MediaFixtures::clip(
        QStringLiteral("scrubber-wide.mp4"),
        MediaFixtures::videoSource(1.0, QStringLiteral("320x120")) + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p"}));
    s.view->setSource(wide, FileKind::video, 1.0, QSizeF(320, 120)); // at once: the first file is still opening
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto players = s.view->findChildren<HeroPlayerController *>();
    ASSERT_EQ(players.size(), 1);
    EXPECT_EQ(players.first()->source(), wide);
    const auto surfaces = s.view->findChildren<PlayerSurface *>();
    ASSERT_EQ(surfaces.size(), 1);
    PlayerSurface *surface = surfaces.first();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !surface->frameRect().isEmpty(); }, 10000));
    const QRect shown = surface->frameRect();
    EXPECT_NEAR(double(shown.width()) / shown.height(), 320.0 / 120.0, 0.05) << "a frame of the old file was shown";
}

TEST(ScrubberRules, PositionsWithoutADurationSitAtTheStart)
{
    // A zero duration or width yields 0 instead of a division by zero.
    EXPECT_EQ(ScrubberRules::xFor(30, 600, 0), 0);
    EXPECT_EQ(ScrubberRules::secondsAt(300, 600, 0), 0);
    EXPECT_EQ(ScrubberRules::secondsAt(300, 0, 60), 0);
    EXPECT_EQ(ScrubberRules::stretchWidth(10, 20, 600, 0), 0);
    // An end before its start gives no width, never a negative one.
    EXPECT_EQ(ScrubberRules::stretchWidth(20, 10, 600, 60), 0);
    EXPECT_DOUBLE_EQ(VideoScrubber::previewAspect(std::nullopt), 16.0 / 9.0);
    // A size with a zero side has no usable ratio, so it falls back to 16:9 just as an absent size
    // does.
    EXPECT_DOUBLE_EQ(VideoScrubber::previewAspect(QSizeF(0, 100)), 16.0 / 9.0);
    EXPECT_DOUBLE_EQ(VideoScrubber::previewAspect(QSizeF(100, 200)), 0.5);
    const TrimSegment added = ScrubberRules::rangeFrom(0, 5, 0.05);
    EXPECT_DOUBLE_EQ(added.start, 0);
    // The new range is two seconds long in a five-second file, where the 60-second file above gave
    // ten.
    EXPECT_DOUBLE_EQ(added.end, 2);
}

} // namespace
