#include "UI/Shell/DropOverlay.h"
#include "UI/Shell/FannedStack.h"
#include "UI/Shell/LikelyTools.h"

#include "DesignSystem/Kit/Label.h"
#include "Util/ThumbnailCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

QStringList ids(const QList<Tool> &tools)
{
    QStringList result;
    for (const Tool &tool : tools)
        result.append(tool.id);
    return result;
}

struct LikelyCase {
    const char *name;
    std::optional<FileKind> kind;
    int total;
    QStringList ids;
};

class LikelyToolsTable : public ::testing::TestWithParam<LikelyCase> {};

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
    EXPECT_EQ(FannedStack::cardCount(0), 1);
    EXPECT_EQ(FannedStack::cardCount(2), 2);
    EXPECT_EQ(FannedStack::cardCount(5), 3);
    // One card stands straight, lifted by 6; two take the last two poses; three take all three.
    EXPECT_EQ(FannedStack::pose(0, 1), (FannedStack::Pose{0, 0, -6}));
    EXPECT_EQ(FannedStack::pose(0, 2), (FannedStack::Pose{6, 26, 8}));
    EXPECT_EQ(FannedStack::pose(0, 3), (FannedStack::Pose{-8, -26, 12}));
    EXPECT_EQ(FannedStack::pose(2, 3), (FannedStack::Pose{0, 0, -6}));

    const QUrl a(QStringLiteral("file:///a.mp4")), b(QStringLiteral("file:///b.mp4")), c(QStringLiteral("file:///c.mp4"));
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
        FannedStack stack(cache, {QUrl::fromLocalFile(path)}, FileKind::image, 1);
        EXPECT_FALSE(stack.hasBadge());
        // One straight card, lifted by 6 from the frame's centre.
        const QPoint centre(FannedStack::overhang + FannedStack::frameSize.width() / 2, 6 + FannedStack::frameSize.height() / 2 - 6);
        const auto red = [&] {
            const QColor c = stack.grab().toImage().pixelColor(centre);
            return c.red() > 180 && c.green() < 60 && c.blue() < 60;
        };
        ASSERT_TRUE(QTest::qWaitFor(red, 30000));
    }
    cache.cancelAll();
    pool.waitForDone();
}

struct OverlayCase {
    const char *name;
    DropOverlay::Drag drag;
    QString text; // the headline, or the refusal
    QStringList chips;
    bool badge;
};

class DropOverlayStates : public ::testing::TestWithParam<OverlayCase> {
protected:
    QThreadPool pool;
    ThumbnailCache cache{pool};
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
    ASSERT_EQ(bool(headline), c.drag.hasAcceptable);
    ASSERT_EQ(bool(refusal), !c.drag.hasAcceptable);
    EXPECT_EQ((headline ? headline : refusal)->text(), c.text);
    EXPECT_TRUE(overlay.accessibleName().startsWith(c.text));

    QStringList chips;
    for (const auto *name : overlay.findChildren<pv::Label *>(QStringLiteral("dropOverlay.chipName")))
        chips.append(name->text());
    EXPECT_EQ(chips, c.chips);
    const auto *stack = overlay.findChild<FannedStack *>();
    EXPECT_EQ(stack && stack->hasBadge(), c.badge);

    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    for (const QWidget *child : overlay.findChildren<QWidget *>())
        EXPECT_TRUE(child->testAttribute(Qt::WA_TransparentForMouseEvents)) << child->objectName().toStdString();

    // A person can look at it; the fill under the text is the state's own.
    const QImage shot = overlay.grab().toImage();
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    shot.save(QDir(folder).filePath(QStringLiteral("dropOverlay-%1.png").arg(QString::fromLatin1(c.name))));
    const QColor corner = shot.pixelColor(40, 40);
    if (c.drag.hasAcceptable)
        EXPECT_GT(corner.red(), corner.blue()); // the ember wash
    else
        EXPECT_NEAR(corner.red(), corner.blue(), 8); // the neutral glass
}

const QUrl clip(QStringLiteral("file:///nowhere/clip.mp4"));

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

} // namespace
