/*
 * Checks the backdrop drawn behind the shell: which look a file's kind picks, how a picture's wash
 * is made and kept per appearance, how looks fade, and which colours the view reports under a
 * rectangle. Washes arrive later through the event loop, so the tests wait for a state and then
 * compare a grab of the widget with an image that lookImage draws for the same size and
 * appearance. The fixture holds the pool, the thumbnail cache and the wash store, and the views
 * built in one test share them. The fade tests place a glass card in front and switch the global
 * instant mode off while they run.
 */
#include "UI/Shell/AmbientBackground.h"

#include "App/Previews/AmbientWash.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/Contrast.h"
#include "Support/ShowsItsRender.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Kit/GlassFrame.h"
#include "Support/TestSandbox.h"
#include "Util/ThumbnailCache.h"

#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// The longest a wait may take. qWaitFor returns as soon as its condition holds, so a passing test
// doesn't spend this time.
constexpr int waitMs = 10000;

// Gives a new id on every call, so two items for the same path differ in id and agree in URL. The
// reuse test relies on that: the second view gets another item, and the wash is still found by its
// URL.
FileItem item(const QString &path, FileKind kind)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path), kind, 1000);
}

struct ModeCase {
    // Empty stands for having no file at all, which is a case of its own beside the kinds.
    std::optional<FileKind> kind;
    AmbientBackground::Mode mode;
};

class BackdropMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(BackdropMode, FollowsTheFirstFilesKind)
{
    // The path has no extension and the file isn't created, so the answer has to come from the
    // kind handed in.
    const std::optional<FileItem> file =
        GetParam().kind ? std::optional(item(QStringLiteral("/tmp/x"), *GetParam().kind)) : std::nullopt;
    EXPECT_EQ(AmbientBackground::mode(file), GetParam().mode);
}

// Audio shares the neutral look with no file, and documents share the look of PDFs. The two kinds
// with pictures to show, video and image, get the wash.
INSTANTIATE_TEST_SUITE_P(Kinds, BackdropMode,
                         ::testing::Values(ModeCase{std::nullopt, AmbientBackground::Mode::neutral},
                                           ModeCase{FileKind::audio, AmbientBackground::Mode::neutral},
                                           ModeCase{FileKind::pdf, AmbientBackground::Mode::pdf},
                                           ModeCase{FileKind::document, AmbientBackground::Mode::pdf},
                                           ModeCase{FileKind::video, AmbientBackground::Mode::wash},
                                           ModeCase{FileKind::image, AmbientBackground::Mode::wash}));

TEST(AmbientWash, KeysAFileByItsUrlAndAppearance)
{
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/a b.mp4"));
    EXPECT_EQ(AmbientWash::key(url, true), QStringLiteral("file:///tmp/a%20b.mp4#d"));
    EXPECT_EQ(AmbientWash::key(url, false), QStringLiteral("file:///tmp/a%20b.mp4#l"));
    AmbientWash washes;
    // Storing a null image must leave no entry, or a picture that gave no wash would count as
    // already washed.
    washes.store(url, true, QImage());
    EXPECT_FALSE(washes.cached(url, true));
}

class AmbientBackgroundTest : public TestSandbox {
protected:
    // The pool stands before the cache that is built on it. Members go in reverse order, so the
    // cache is destroyed while its pool still exists.
    QThreadPool pool;
    ThumbnailCache thumbnails{pool};
    AmbientWash washes;

    /// The path of a picture of one colour, saved in the sandbox.
    QString picture(const QColor &colour)
    {
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(colour);
        // The file is named after its colour without the "#": QColor(40, 90, 200) is "#285ac8" and
        // becomes "285ac8.png". Different colours therefore give different URLs, and so different
        // wash keys.
        const QString saved = path(colour.name().mid(1) + QStringLiteral(".png"));
        EXPECT_TRUE(image.save(saved));
        return saved;
    }

    /// The whole look `backdrop` shows with its wash at full strength.
    static QImage washedLook(const AmbientBackground &backdrop, bool dark)
    {
        // Call this once the wash has arrived, because it draws whatever wash() holds at that
        // moment. Size and pixel ratio are the view's own, and both sides of the comparison are
        // turned into RGB32, since images of different formats don't compare equal.
        return AmbientBackground::lookImage(backdrop.size(), backdrop.devicePixelRatioF(),
                                            AmbientBackground::Mode::wash, dark, backdrop.wash())
            .convertToFormat(QImage::Format_RGB32);
    }

    /// Whether `backdrop` comes to show `look`.
    static bool comesToShow(QWidget &backdrop, const QImage &look)
    {
        // Grabs afresh at each poll and asks for an exact match, so a frame from the middle of a
        // fade isn't taken for the final look.
        return QTest::qWaitFor(
            [&] { return backdrop.grab().toImage().convertToFormat(QImage::Format_RGB32) == look; }, waitMs);
    }
};

TEST_F(AmbientBackgroundTest, WashesAPictureOncePerAppearanceAndReusesIt)
{
    const QString path = picture(QColor(40, 90, 200));

    AmbientBackground backdrop(washes, thumbnails);
    // The palette decides the appearance: false makes the light one, which is why the wash is
    // looked up below with false.
    backdrop.setPalette(pv::Appearance::makePalette(false));
    backdrop.resize(400, 300);
    backdrop.show();
    backdrop.setFile(item(path, FileKind::image));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !backdrop.wash().isNull(); }, waitMs));
    EXPECT_TRUE(washes.cached(QUrl::fromLocalFile(path), false));
    EXPECT_EQ(washes.size(), 1);
    // The wash stays blue, brightened for the light look.
    const QColor middle = backdrop.wash().pixelColor(backdrop.wash().rect().center());
    // Blue leads red by 160 in the picture (200 against 40). Asking for more than 60 leaves room
    // for the brightening and still fails on a grey wash.
    EXPECT_GT(middle.blue(), middle.red() + 60);

    // Changing the palette is enough to ask for the other wash; the file isn't set again. A size
    // of 2 means that the light wash stays stored beside the dark one.
    backdrop.setPalette(pv::Appearance::makePalette(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return washes.size() == 2; }, waitMs));
    EXPECT_TRUE(washes.cached(QUrl::fromLocalFile(path), true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return backdrop.wash() == *washes.cached(QUrl::fromLocalFile(path), true); },
                                waitMs));

    // A second view finds both without washing the picture again.
    AmbientBackground again(washes, thumbnails);
    again.setPalette(pv::Appearance::makePalette(true));
    again.resize(400, 300);
    // This view isn't shown. Grabbing renders a hidden widget too, so its look can still be
    // compared below.
    again.setFile(item(path, FileKind::image));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !again.wash().isNull(); }, waitMs));
    EXPECT_EQ(washes.size(), 2);
    // Once faded in, it shows the dark look with that wash, drawn on a worker.
    EXPECT_TRUE(comesToShow(again, washedLook(again, true)));

    // Nothing is awaited here: leaving the wash mode has to drop the wash within setFile itself.
    backdrop.setFile(item(path, FileKind::audio));
    EXPECT_TRUE(backdrop.wash().isNull());
    EXPECT_EQ(backdrop.mode(), AmbientBackground::Mode::neutral);
}

TEST_F(AmbientBackgroundTest, ShowsTheWashOfAFileAddedAfterTheListWasCleared)
{
    AmbientBackground backdrop(washes, thumbnails);
    backdrop.setPalette(pv::Appearance::makePalette(false));
    backdrop.resize(400, 300);
    backdrop.show();
    // Waiting for a wash that isn't null tells something only if there was none before, so the
    // list is cleared, and checked to be without a wash, between the two calls.
    const auto shows = [&](const QColor &colour) {
        backdrop.setFile(item(picture(colour), FileKind::image));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !backdrop.wash().isNull(); }, waitMs));
        return comesToShow(backdrop, washedLook(backdrop, false));
    };
    EXPECT_TRUE(shows(QColor(40, 90, 200)));
    backdrop.setFile(std::nullopt);
    EXPECT_TRUE(backdrop.wash().isNull());
    // The second wash fades in as the first did, rather than staying at the cleared list's nothing.
    EXPECT_TRUE(shows(QColor(200, 60, 40)));
}

TEST_F(AmbientBackgroundTest, TellsTheTextsInFrontWhichColoursItShowsUnderThem)
{
    // A picture dark on the left and light on the right: the wash runs from one to the other.
    QImage halves(200, 120, QImage::Format_RGB32);
    halves.fill(QColor(20, 30, 120));
    // Columns 100 to 199 become light, so the edge falls in the middle of the picture, 200 pixels
    // wide.
    for (int y = 0; y < halves.height(); ++y)
        for (int x = 100; x < 200; ++x)
            halves.setPixelColor(x, y, QColor(250, 230, 120));
    const QString saved = path(QStringLiteral("halves.png"));
    ASSERT_TRUE(halves.save(saved));
    AmbientBackground backdrop(washes, thumbnails);
    backdrop.setPalette(pv::Appearance::makePalette(true));
    backdrop.resize(400, 300);
    backdrop.show();
    backdrop.setFile(item(saved, FileKind::image));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !backdrop.wash().isNull(); }, waitMs));
    const QImage look = washedLook(backdrop, true);
    // The reported colours are measured against this look, so the view must have finished fading
    // to it first.
    ASSERT_TRUE(comesToShow(backdrop, look));

    // In a view 400 wide, the first rectangle lies left of the middle and the last right of it.
    // The second runs from x 180 to 379 and so crosses the middle.
    for (const QRect &rect : {QRect(20, 120, 120, 20), QRect(180, 40, 200, 16), QRect(260, 250, 60, 30)}) {
        // Luminance lies between 0 and 1, so starting from the opposite ends lets the first pixel
        // set both values.
        double least = 1, most = 0;
        // QRect's bottom and right are the last row and column inside it, hence <=: QRect(20, 120,
        // 120, 20) covers rows 120 to 139.
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const double shown = pv::contrast::luminance(look.pixelColor(x, y));
                least = std::min(least, shown);
                most = std::max(most, shown);
            }
        // If the pixels run from 0.10 to 0.30, the lightest colour told must reach 0.295 and stay
        // below 0.33, and the darkest must be at most 0.105 and above 0.07.
        const std::optional<pv::ColorRange> range = backdrop.colorsIn(rect);
        ASSERT_TRUE(range);
        // What it tells covers what it shows there, and little beyond.
        EXPECT_GE(pv::contrast::luminance(range->lightest), most - 0.005);
        EXPECT_LE(pv::contrast::luminance(range->darkest), least + 0.005);
        EXPECT_LT(pv::contrast::luminance(range->lightest) - most, 0.03);
        EXPECT_LT(least - pv::contrast::luminance(range->darkest), 0.03);
    }
    EXPECT_FALSE(backdrop.colorsIn(QRect(500, 500, 10, 10))) << "nothing is shown outside the view";
}

/// A glass card over the backdrop, in a window of its own, with animations running.
struct CardOverBackdrop {
    QWidget window;
    // Both are children of the window, which deletes them. The card is created second, so it
    // stacks above the backdrop.
    AmbientBackground *backdrop;
    pv::GlassFrame *card;

    CardOverBackdrop(AmbientWash &washes, ThumbnailCache &thumbnails)
        : backdrop(new AmbientBackground(washes, thumbnails, &window)),
          card(new pv::GlassFrame(pv::GlassSpec{pv::GlassSpec::Shape::rounded, 24, true, false}, &window))
    {
        window.setPalette(pv::Appearance::makePalette(false));
        window.resize(420, 320);
        backdrop->setGeometry(window.rect());
        card->setGeometry(60, 40, 300, 200);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Instant mode is switched off after the window is exposed, so the first layout isn't part
        // of a fade.
        pv::Animator::setInstant(false);
    }
    // Instant mode is shared by the whole process. Turning it back on in the destructor also
    // covers a test that leaves early on a failed ASSERT.
    ~CardOverBackdrop() { pv::Animator::setInstant(true); }
};

// A fading wash shows through the card in front as it fades, and at its end the window shows the wash at full
// strength, through the card too.
TEST_F(AmbientBackgroundTest, AFadingWashShowsThroughTheCardsInFront)
{
    CardOverBackdrop scene(washes, thumbnails);
    AmbientBackground &backdrop = *scene.backdrop;
    // The wash's mode first, with a picture that gives no wash, so that only the wash fades below.
    pv::Animator::setInstant(true);
    backdrop.setFile(item(path(QStringLiteral("missing.png")), FileKind::image));
    ASSERT_TRUE(QTest::qWaitFor([&] { return comesToShow(backdrop, AmbientBackground::lookImage(
        backdrop.size(), backdrop.devicePixelRatioF(), AmbientBackground::Mode::wash, false, QImage())
        .convertToFormat(QImage::Format_RGB32)); }, waitMs));
    pv::Animator::setInstant(false);

    backdrop.setFile(item(picture(QColor(40, 90, 200)), FileKind::image));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !backdrop.wash().isNull(); }, waitMs));
    // Grabbing the backdrop leaves out the card, which is a sibling and not a child. That is why
    // the whole window is checked afterwards.
    ASSERT_TRUE(comesToShow(backdrop, washedLook(backdrop, false)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsItsRender(scene.window); }, waitMs));
}

// A new mode's look cross-fades from the one shown, through looks that are neither, and the card in front ends
// showing the new look through it.
TEST_F(AmbientBackgroundTest, ANewModeCrossFadesFromTheLookShown)
{
    CardOverBackdrop scene(washes, thumbnails);
    AmbientBackground &backdrop = *scene.backdrop;
    const auto look = [&](AmbientBackground::Mode mode) {
        return AmbientBackground::lookImage(backdrop.size(), backdrop.devicePixelRatioF(), mode, false, QImage())
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage neutral = look(AmbientBackground::Mode::neutral), pdf = look(AmbientBackground::Mode::pdf);
    // The neutral look must be on screen before the file changes, so that the fade has a known
    // start.
    ASSERT_TRUE(comesToShow(backdrop, neutral));

    backdrop.setFile(item(path(QStringLiteral("a.pdf")), FileKind::pdf));
    bool between = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage shown = backdrop.grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Stays true once a single frame matches neither end. A look that jumped would show
            // just the two ends and leave it false.
            between = between || (shown != neutral && shown != pdf);
            return shown == pdf;
        },
        waitMs));
    EXPECT_TRUE(between) << "the look changed at once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsItsRender(scene.window); }, waitMs));
}

TEST_F(AmbientBackgroundTest, PaintsItsLooksInTheirAppearance)
{
    const QString pdf = path(QStringLiteral("a.pdf"));
    for (const bool dark : {false, true}) {
        for (const std::optional<FileItem> &file : {std::optional<FileItem>(), std::optional(item(pdf, FileKind::pdf))}) {
            AmbientBackground backdrop(washes, thumbnails);
            backdrop.setPalette(pv::Appearance::makePalette(dark));
            backdrop.setFile(file);
            backdrop.resize(600, 400);
            // The view is neither shown nor waited for, so the very first grab must already hold
            // the right look. The pixel read is the centre of 600 by 400.
            const QImage image = backdrop.grab().toImage();
            const double lightness = image.pixelColor(300, 200).lightnessF();
            if (dark)
                EXPECT_LT(lightness, 0.2);
            else
                EXPECT_GT(lightness, 0.85);
        }
    }
}

} // namespace
