#include "UI/Components/HeroPlayerController.h"

#include "Support/MediaFixtures.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QUrl clip() { return QUrl::fromLocalFile(MediaFixtures::h264WithAudio()); }

TEST(HeroPlayerController, AGivenDurationBelowAMillisecondIsReplacedByTheFilesLength)
{
    for (const double given : {0.0, -1.0, std::nan("")}) {
        HeroPlayerController controller(clip(), given);
        EXPECT_DOUBLE_EQ(controller.duration(), HeroPlayerController::minimumDuration) << given;
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(controller.duration() - 2.0) < 0.1; }, 10000));
        controller.tearDown();
    }
}

TEST(HeroPlayerController, ScrubHoldsThePlayheadInsideTheFileAndPauses)
{
    HeroPlayerController controller(QUrl::fromLocalFile(QStringLiteral("/nowhere/gone.mp4")), 10);
    const struct {
        double to, expected;
    } cases[] = {{12, 10}, {-3, 0}, {4.5, 4.5}, {std::nan(""), 0}};
    for (const auto &c : cases) {
        controller.scrub(c.to);
        EXPECT_DOUBLE_EQ(controller.playhead(), c.expected) << c.to;
        EXPECT_FALSE(controller.isPlaying());
    }
    controller.tearDown();
    controller.tearDown(); // harmless
    EXPECT_FALSE(controller.isPlaying());
}

TEST(HeroPlayerController, PlaysToTheEndThenStopsWithThePlayheadAtTheEnd)
{
    HeroPlayerController controller(clip(), 2.0);
    controller.togglePlay();
    EXPECT_TRUE(controller.isPlaying());
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.playhead() > 0; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.isPlaying(); }, 10000));
    EXPECT_DOUBLE_EQ(controller.playhead(), controller.duration());

    controller.togglePlay(); // at the end: starts again from the beginning
    EXPECT_TRUE(controller.isPlaying());
    EXPECT_LT(controller.playhead(), 1.0);
    controller.togglePlay();
    EXPECT_FALSE(controller.isPlaying());
    controller.tearDown();
}

TEST(HeroPlayerController, AFileThePlayerCannotPlayStopsPlaying)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.mp4"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    HeroPlayerController controller(QUrl::fromLocalFile(path), 5);
    controller.togglePlay();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.isPlaying(); }, 10000));
    controller.tearDown();
}

} // namespace
