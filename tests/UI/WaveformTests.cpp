/*
 * Checks how levels become bars and how the waveform widget gets its levels. The bar tests call
 * the static `Waveform::bars` with a box and a progress, and need no widget. The `WaveformView`
 * tests show real widgets over a shared cache and thread pool, and wait for levels that arrive
 * asynchronously.
 */
#include "UI/Components/Waveform.h"

#include "Support/MediaFixtures.h"
#include "Util/WaveformCache.h"

#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QList<float> constantLevels(int count, float level)
{
    // Parentheses give `count` copies of `level`; braces would be read as a list of elements.
    return QList<float>(count, level);
}

TEST(WaveformBars, GeometryFollowsTheBox)
{
    QList<float> levels = constantLevels(120, 0.5f);
    levels[0] = 1.0f;
    levels[1] = 0.01f;
    // 120 bars across 480 pixels get 4 pixels each. A bar is 2.2 wide and centred in its slot, so
    // it starts (4 - 2.2) / 2 = 0.9 in.
    const QList<Waveform::Bar> bars = Waveform::bars(levels, {480, 60}, 0);
    ASSERT_EQ(bars.size(), 120);
    EXPECT_DOUBLE_EQ(bars[0].rect.width(), 2.2);
    EXPECT_DOUBLE_EQ(bars[0].rect.left(), 0.9);
    EXPECT_DOUBLE_EQ(bars[5].rect.left(), 4 * 5 + 0.9);
    // A full level takes 0.92 of the box's 60 pixels. Level 0.01 would come to about 0.55, so it
    // is raised to the least height of 3.
    EXPECT_NEAR(bars[0].rect.height(), 55.2, 1e-9);
    EXPECT_DOUBLE_EQ(bars[1].rect.height(), 3);
    for (const int i : {0, 1, 2})
        EXPECT_DOUBLE_EQ(bars[i].rect.center().y(), 30);
}

struct CountCase {
    int levels;
    int bars;
    int flatFrom; // first bar drawn flat
};

class WaveformBarCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(WaveformBarCount, AtLeast120BarsExtraOnesFlat)
{
    const auto bars = Waveform::bars(constantLevels(GetParam().levels, 1.0f), {480, 60}, 0);
    ASSERT_EQ(bars.size(), GetParam().bars);
    // Full levels stand 55.2 high, so a height of 3 marks a flat filler bar. Comparing both sides
    // for each bar also catches a real one drawn flat.
    for (int i = 0; i < bars.size(); ++i)
        EXPECT_EQ(bars[i].rect.height() == 3.0, i >= GetParam().flatFrom) << i;
}

INSTANTIATE_TEST_SUITE_P(Counts, WaveformBarCount,
                         ::testing::Values(CountCase{0, 120, 0}, CountCase{50, 120, 50}, CountCase{120, 120, 120},
                                           CountCase{300, 300, 300}));

TEST(WaveformBars, PlayedBarsAreThoseUpToTheProgress)
{
    const auto playedCount = [](double progress) {
        const auto bars = Waveform::bars(constantLevels(120, 0.5f), {480, 60}, progress);
        int played = 0;
        for (int i = 0; i < bars.size(); ++i) {
            if (bars[i].played) {
                // The index equals the count so far only while no unplayed bar has come before.
                EXPECT_EQ(i, played) << "played bars lead";
                ++played;
            }
        }
        return played;
    };
    EXPECT_EQ(playedCount(0.5), 60);
    EXPECT_EQ(playedCount(0), 0);
    EXPECT_EQ(playedCount(1), 120);
    // A NaN progress counts as nothing played.
    EXPECT_EQ(playedCount(std::nan("")), 0);
}

TEST(WaveformBars, NarrowAndEmptyBoxesKeepTheMinimumWidth)
{
    EXPECT_DOUBLE_EQ(Waveform::bars({}, {100, 60}, 0).first().rect.width(), 1.5);
    const auto zero = Waveform::bars({}, {0, 60}, 0);
    // With no width each slot is 0, and a bar of the least width 1.5 centred in it starts at
    // -0.75.
    EXPECT_DOUBLE_EQ(zero.last().rect.left(), -0.75);
}

struct WaveformView : ::testing::Test {
    QThreadPool pool;
    WaveformCache cache{pool};
    ~WaveformView() override
    {
        // Tasks are cancelled and waited for while the cache still exists, as members are
        // destroyed only after this body.
        cache.cancelAll();
        pool.waitForDone();
    }
};

TEST_F(WaveformView, LoadsWhenShownAndACachedFileDrawsAtOnce)
{
    const QUrl sound = QUrl::fromLocalFile(MediaFixtures::sineWav());
    {
        Waveform view(cache, sound);
        EXPECT_FALSE(view.levels());
        view.resize(480, 60);
        view.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.levels().has_value(); }, 10000));
        EXPECT_EQ(view.levels()->size(), WaveformCache::levelCount);
    }
    // Never shown, so its levels can come only from what the first view left in the cache.
    Waveform again(cache, sound);
    EXPECT_TRUE(again.levels());
}

TEST_F(WaveformView, AFileWithoutLevelsGoesFlat)
{
    Waveform view(cache, QUrl::fromLocalFile(MediaFixtures::sineWav()));
    view.resize(480, 60);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.levels().has_value(); }, 10000));
    // Starts from loaded levels, so their absence afterwards is a real change.
    view.setUrl(QUrl::fromLocalFile(QStringLiteral("/nowhere/gone.wav")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.levels().has_value(); }, 10000));
}

TEST_F(WaveformView, BackdropInsetsItsWaveform)
{
    AudioBackdrop backdrop(cache, QUrl::fromLocalFile(QStringLiteral("/nowhere/gone.wav")));
    backdrop.resize(600, 400);
    backdrop.show();
    // 32 pixels on either side leave 600 - 64 = 536; the height of 290 ends at 322, keeping 78
    // free below.
    EXPECT_EQ(backdrop.waveform()->geometry(), QRect(32, 32, 536, 290));
}

} // namespace
