/*
 * Checks what a person sees while dragging files over the window: the tools suggested, the fan of
 * cards, the overlay's text and colours, and its fades. The rules without drawing are tested as
 * tables of input and result. Drawn states are found through object names and grabbed pixels, and
 * the fades run in a shown window with animations on. Thumbnails load on a pool, so the tests that
 * use one cancel the cache and then wait for the pool before either is destroyed.
 */
#include "UI/Shell/DropOverlay.h"
#include "UI/Shell/FannedStack.h"
#include "UI/Shell/LikelyTools.h"

#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/SystemPrefs.h"
#include "Util/ThumbnailCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsOpacityEffect>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QVariantAnimation>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Reduces the tools to their ids, so a comparison covers both the choice and its order, and a
// failure can print it.
QStringList ids(const QList<Tool> &tools)
{
    QStringList result;
    for (const Tool &tool : tools)
        result.append(tool.id);
    return result;
}

struct LikelyCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char *name;
    std::optional<FileKind> kind;
    int total;
    QStringList ids;
};

class LikelyToolsTable : public ::testing::TestWithParam<LikelyCase> {};

// The count matters for videos alone: one video suggests trimming in second place, and three
// suggest merging there. Without a kind the list is empty, however many files are dragged.
TEST_P(LikelyToolsTable, AreTheKindsFirstSuggestionsWithMergingForSeveralVideos)
{
    EXPECT_EQ(ids(likelyTools(GetParam().kind, GetParam().total)), GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, LikelyToolsTable,
    ::testing::Values(
        LikelyCase{"NoKind", std::nullopt, 4, {}},
        LikelyCase{"OneVideo", FileKind::video, 1, {"video.compress", "video.trim", "video.gif"}},
        LikelyCase{"ThreeVideos", FileKind::video, 3, {"video.compress", "video.merge", "video.gif"}},
        LikelyCase{"OneImage", FileKind::image, 1, {"image.convert", "image.compress", "ai.removeBg"}},
        // Merging is for videos only.
        LikelyCase{"TwoImages", FileKind::image, 2, {"image.convert", "image.compress", "ai.removeBg"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FannedStackRules, FanUpToThreeCardsWithTheFirstFileInFront)
{
    // The count is held between one and three: no files still give one card, two give two, and
    // five give three.
    EXPECT_EQ(FannedStack::cardCount(0), 1);
    EXPECT_EQ(FannedStack::cardCount(2), 2);
    EXPECT_EQ(FannedStack::cardCount(5), 3);
    // One card stands straight, lifted by 6; two take the last two poses; three take all three.
    EXPECT_EQ(FannedStack::pose(0, 1), (FannedStack::Pose{0, 0, -6}));
    // Cards are numbered from the back, and fewer cards use the end of the list of three poses.
    // With n cards, card i takes pose 3 - n + i: card 0 of 2 takes the second pose, and card 2 of
    // 3 the last, as a single card does.
    EXPECT_EQ(FannedStack::pose(0, 2), (FannedStack::Pose{6, 26, 8}));
    EXPECT_EQ(FannedStack::pose(0, 3), (FannedStack::Pose{-8, -26, 12}));
    EXPECT_EQ(FannedStack::pose(2, 3), (FannedStack::Pose{0, 0, -6}));

    const QUrl a(QStringLiteral("file:///a.mp4")), b(QStringLiteral("file:///b.mp4")), c(QStringLiteral("file:///c.mp4"));
    // The files run against the card numbers: card 0 lies at the back and shows the third file,
    // while card 2 shows the first, even when it is the only file. Without files there is no URL.
    EXPECT_EQ(FannedStack::cardUrl(0, {a, b, c}), c);
    EXPECT_EQ(FannedStack::cardUrl(2, {a, b, c}), a); // drawn last: on top
    EXPECT_EQ(FannedStack::cardUrl(2, {a}), a);
    EXPECT_EQ(FannedStack::cardUrl(0, {}), std::nullopt);
}

TEST(FannedStackView, ShowsTheFirstFilesThumbnailOnTheFrontCardOnceItArrives)
{
    QThreadPool pool;
    ThumbnailCache cache(pool);
    QTemporaryDir dir;
    QImage picture(320, 180, QImage::Format_RGB32);
    picture.fill(QColor(220, 20, 20));
    const QString path = dir.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(picture.save(path));

    {
        // The inner block ends the stack's life before the cache is cancelled below, so nothing
        // draws from it any more by then.
        FannedStack stack(cache, {QUrl::fromLocalFile(path)}, FileKind::image, 1);
        EXPECT_FALSE(stack.hasBadge());
        // One straight card, lifted by 6 from the frame's centre.
        const QPoint centre(FannedStack::overhang + FannedStack::frameSize.width() / 2, 6 + FannedStack::frameSize.height() / 2 - 6);
        // The thumbnail arrives later, so every poll grabs the stack again. The limits leave the
        // picture's (220, 20, 20) some room for scaling and still rule out a grey or pale card.
        const auto red = [&] {
            const QColor c = stack.grab().toImage().pixelColor(centre);
            return c.red() > 180 && c.green() < 60 && c.blue() < 60;
        };
        ASSERT_TRUE(QTest::qWaitFor(red, 30000));
    }
    // Cancelling alone doesn't wait for a job that is already running. The pool is drained before
    // the folder, the cache and the pool itself are destroyed.
    cache.cancelAll();
    pool.waitForDone();
}

struct OverlayCase {
    const char *name;
    // Its hasAcceptable decides which label must exist, and so which one the text below is
    // compared with.
    DropOverlay::Drag drag;
    QString text; // the headline, or the refusal
    QStringList chips;
    bool badge;
};

class DropOverlayStates : public ::testing::TestWithParam<OverlayCase> {
protected:
    QThreadPool pool;
    ThumbnailCache cache{pool};
    // The members are still alive in the destructor's body, and the overlay, a local of the test,
    // is already gone.
    ~DropOverlayStates() override
    {
        cache.cancelAll();
        pool.waitForDone();
    }
};

TEST_P(DropOverlayStates, ShowWhatADropWouldDoAndLetThePointerThrough)
{
    const OverlayCase &c = GetParam();
    DropOverlay overlay(cache);
    overlay.resize(900, 560);
    overlay.setDrag(c.drag);
    // The state built before goes at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto *headline = overlay.findChild<pv::Label *>(QStringLiteral("dropOverlay.headline"));
    const auto *refusal = overlay.findChild<pv::Label *>(QStringLiteral("dropOverlay.refusal"));
    // Exactly one of the two labels must be there. These are ASSERTs because the line after them
    // reads the text of whichever was found.
    ASSERT_EQ(bool(headline), c.drag.hasAcceptable);
    ASSERT_EQ(bool(refusal), !c.drag.hasAcceptable);
    EXPECT_EQ((headline ? headline : refusal)->text(), c.text);
    EXPECT_TRUE(overlay.accessibleName().startsWith(c.text));

    QStringList chips;
    for (const auto *name : overlay.findChildren<pv::Label *>(QStringLiteral("dropOverlay.chipName")))
        chips.append(name->text());
    EXPECT_EQ(chips, c.chips);
    const auto *stack = overlay.findChild<FannedStack *>();
    // An overlay without a stack counts as having no badge, which is what the refusals expect.
    EXPECT_EQ(stack && stack->hasBadge(), c.badge);

    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    for (const QWidget *child : overlay.findChildren<QWidget *>())
        EXPECT_TRUE(child->testAttribute(Qt::WA_TransparentForMouseEvents)) << child->objectName().toStdString();

    // A person can look at it; the fill under the text is the state's own.
    const QImage shot = overlay.grab().toImage();
    // Goes to the working directory under the case's name, so the pictures remain after the run.
    // The result of saving isn't checked, so a folder that can't be written doesn't fail the test.
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    shot.save(QDir(folder).filePath(QStringLiteral("dropOverlay-%1.png").arg(QString::fromLatin1(c.name))));
    // A point near the corner, clear of the text. The warm fill has more red than blue, while the
    // neutral one keeps them within 8 of each other.
    const QColor corner = shot.pixelColor(40, 40);
    if (c.drag.hasAcceptable)
        EXPECT_GT(corner.red(), corner.blue()); // the ember wash
    else
        EXPECT_NEAR(corner.red(), corner.blue(), 8); // the neutral glass
}

// Names no real file, as the states need only the URL. It stands above the table that copies it,
// because globals of one source file are initialised from top to bottom.
const QUrl clip(QStringLiteral("file:///nowhere/clip.mp4"));

// The chips are the titles of the tools likelyTools suggests, so three videos show Merge where one
// shows Trim. A drag can also be acceptable without a known kind; it then gets a general headline
// and no chips, but still the badge for its two files.
INSTANTIATE_TEST_SUITE_P(
    Drags, DropOverlayStates,
    ::testing::Values(
        OverlayCase{"UnknownKinds", {true, std::nullopt, 2, {}, std::nullopt, {}}, "Drop to open", {}, true},
        OverlayCase{"ThreeVideos",
                    {true, FileKind::video, 3, "3 videos", std::nullopt, {clip, clip, clip}},
                    "Drop to see what you can do with 3 videos",
                    {"Compress", "Merge", "Make GIF"},
                    true},
        OverlayCase{"OneVideo",
                    {true, FileKind::video, 1, "1 video", std::nullopt, {clip}},
                    "Drop to see what you can do with 1 video",
                    {"Compress", "Trim", "Make GIF"},
                    false},
        OverlayCase{"Font", {false, std::nullopt, 0, {}, QStringLiteral("ttf"), {}}, "Pellovane can't open .ttf files yet", {}, false},
        OverlayCase{"NoExtension", {false, std::nullopt, 0, {}, std::nullopt, {}}, "Pellovane can't open these files yet", {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

/// A widget that takes drops and keeps the files of the last one.
class DropTarget final : public QWidget {
public:
    // Without this, Qt would pass the widget over when it looks for the target of a drag.
    explicit DropTarget(QWidget *parent) : QWidget(parent) { setAcceptDrops(true); }
    QList<QUrl> dropped;

protected:
    // Qt delivers a drop to a widget that accepted the drag's entry, so without this dropEvent
    // would not run.
    void dragEnterEvent(QDragEnterEvent *event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent *event) override
    {
        dropped = event->mimeData()->urls();
        event->acceptProposedAction();
    }
};

/// An overlay over a widget that takes drops, in a shown window, with animations running.
class DropOverlayFade : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(700, 480);
        below->setGeometry(window.rect());
        overlay->setGeometry(window.rect());
        overlay->setDrag({true, FileKind::video, 1, QStringLiteral("1 video"), std::nullopt, {clip}});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Showing a window shows its children too, unless they were hidden explicitly. The overlay
        // must therefore hide itself until setShown, or the fades would have no hidden state to
        // start from.
        ASSERT_FALSE(overlay->isVisible());
        pv::Animator::setInstant(false);
    }
    void TearDown() override
    {
        // Instant mode and the stored setting outlast the test, so both are put back here, which
        // also happens after a failed test. The refresh makes the preferences notice that the
        // setting is gone.
        pv::Animator::setInstant(true);
        QSettings().remove(QStringLiteral("reduceMotion"));
        pv::SystemPrefs::instance().refresh();
        cache.cancelAll();
        pool.waitForDone();
    }
    // Strictly between the two ends, so neither a finished fade nor one that hasn't begun counts.
    bool partlyShown() const { return overlay->isVisible() && overlay->opacity() > 0 && overlay->opacity() < 1; }
    /// Drags `url` onto the middle of the window and lets go, as the platform delivers it to the window.
    void dropInTheMiddle(const QUrl &url)
    {
        QMimeData data;
        data.setUrls({url});
        const QPoint middle = window.rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Sent to the native window, which exists once the window has been shown, so that Qt
        // itself finds the widget under the point. The entry must come before the drop, as it
        // settles the target. sendEvent returns after delivery, so the local data lives long
        // enough.
        QCoreApplication::sendEvent(window.windowHandle(), &enter);
        QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.windowHandle(), &drop);
    }

    QThreadPool pool;
    ThumbnailCache cache{pool};
    // Declared after the cache, so the window and the overlay in it are destroyed while the cache
    // still exists.
    QWidget window;
    DropTarget *below = new DropTarget(&window);
    // Created after the drop target, so it lies above it; a drop has to get past the overlay to
    // arrive there.
    DropOverlay *overlay = new DropOverlay(cache, &window);
};

// The overlay fades in and out with the snappy motion; while it fades out over what lies beneath, a drop
// there reaches it.
TEST_F(DropOverlayFade, FadesInAndOutAndLetsDropsThroughWhileItFades)
{
    // The overlay becomes visible within this call, while its opacity still has to climb from 0.
    overlay->setShown(true);
    EXPECT_TRUE(overlay->isVisible());
    ASSERT_NE(overlay->findChild<QVariantAnimation *>(), nullptr);
    EXPECT_EQ(overlay->findChild<QVariantAnimation *>()->duration(), pv::durationMs(pv::Motion::snappy));
    EXPECT_TRUE(QTest::qWaitFor([&] { return partlyShown(); }, 5000)) << "no step between hidden and shown";
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->opacity() == 1; }, 5000));
    EXPECT_EQ(overlay->graphicsEffect(), nullptr) << "a shown overlay draws without an effect";

    overlay->setShown(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return partlyShown(); }, 5000)) << "no step between shown and hidden";
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/dropped.mp4"));
    dropInTheMiddle(file);
    // The drop is delivered before dropInTheMiddle returns. Finding the overlay still half faded
    // here proves that it was in the way when the drop came.
    EXPECT_TRUE(partlyShown()) << "the drop came too late to test";
    EXPECT_EQ(below->dropped, QList<QUrl>{file});
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay->isHidden(); }, 5000));
    EXPECT_EQ(overlay->opacity(), 0);
}

// With Reduce Motion the fades take the short ease instead of the spring.
TEST_F(DropOverlayFade, ReduceMotionFadesWithTheShortEase)
{
    QSettings().setValue(QStringLiteral("reduceMotion"), true);
    // The preferences don't follow the settings by themselves in this test; the refresh makes them
    // read the new value before a fade picks its motion.
    pv::SystemPrefs::instance().refresh();
    ASSERT_TRUE(pv::SystemPrefs::instance().reduceMotion());
    for (const bool shown : {true, false}) {
        overlay->setShown(shown);
        // Looked up again for each direction, right after setShown, so that fading in and fading
        // out are both checked for the reduced motion.
        const auto *fade = overlay->findChild<QVariantAnimation *>();
        ASSERT_NE(fade, nullptr) << shown;
        EXPECT_EQ(fade->duration(), pv::durationMs(pv::Motion::reduced)) << shown;
        EXPECT_EQ(fade->easingCurve(), pv::curve(pv::Motion::reduced)) << shown;
        EXPECT_TRUE(QTest::qWaitFor([&] { return overlay->opacity() == (shown ? 1.0 : 0.0); }, 5000)) << shown;
        // Not waited for separately: once the opacity has reached 0, the overlay must already be
        // hidden.
        EXPECT_EQ(overlay->isVisible(), shown);
    }
}

// In instant mode (the "animations off" setting) the overlay shows and goes at once.
TEST_F(DropOverlayFade, InstantModeShowsAndHidesAtOnce)
{
    pv::Animator::setInstant(true);
    overlay->setShown(true);
    // No event loop runs between the calls and these checks, so the end state must be reached
    // inside setShown.
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->opacity(), 1);
    EXPECT_EQ(overlay->graphicsEffect(), nullptr);
    overlay->setShown(false);
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_EQ(overlay->opacity(), 0);
}

} // namespace
