/*
 * Checks that times keep their instant when moved between time bases, and that they compare by
 * instant and not by tick count.
 */
#include "Platform/Media/MediaTime.h"

#include <gtest/gtest.h>

TEST(MediaTime, RescalesExactlyAndRoundsToTheNearestTick)
{
    // 1001/30000 s times 90000 ticks per second is exactly 3003.
    EXPECT_EQ((MediaTime{1001, {1, 30000}}.rescaled({1, 90000})), (MediaTime{3003, {1, 90000}}));
    EXPECT_EQ((MediaTime{1, {1, 3}}.rescaled({1, 2})), (MediaTime{1, {1, 2}})); // 0.333 s → 0.5 s is nearer than 0
    EXPECT_EQ((MediaTime{12800, {1, 12800}}.rescaled({1, 48000})).value, 48000);
    EXPECT_EQ(MediaTime::fromSeconds(1.5, {1, 600}).value, 900);
    EXPECT_EQ(MediaTime::fromSeconds(-0.25, {1, 1000}).value, -250);
}

TEST(MediaTime, ComparesInstantsAcrossTimeBases)
{
    const MediaTime second{1, {1, 1}};
    EXPECT_EQ(compare(second, MediaTime{90000, {1, 90000}}), 0);
    // One tick beyond 90000/90000, so just later than one second.
    EXPECT_TRUE(second < (MediaTime{90001, {1, 90000}}));
    EXPECT_TRUE((MediaTime{599, {1, 600}}) < second);
    EXPECT_DOUBLE_EQ((MediaTime{3, {1, 4}}).seconds(), 0.75);
    const MediaTimeRange range{MediaTime{10, {1, 10}}, MediaTime{5, {1, 10}}};
    // 10/10 s plus 5/10 s ends at 15/10 s.
    EXPECT_EQ(range.end(), (MediaTime{15, {1, 10}}));
}
