/*
 * Checks how sound files become a fixed number of levels between 0 and 1, and how those levels are
 * kept. Loads go through the cache and a future, after which a plain lookup must find the same
 * levels. Reading peaks from a file and reducing them to levels are also tested directly, without
 * the cache. A store limited to two files shows which entry is dropped when a third arrives.
 */
#include "Util/WaveformCache.h"

#include "Platform/Core/CancelToken.h"

#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QTest>
#include <QThreadPool>

#include <algorithm>

namespace {

// Processes events while waiting, for at most 60 seconds. A timeout records a failure, yet
// result() then goes on blocking until the future delivers.
template <typename T>
T waitFor(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60'000));
    return future.result();
}

// Member order matters: the cache is built from the pool, so the pool has to be constructed before
// it and outlive it.
class WaveformCacheTest : public TestSandbox {
protected:
    QThreadPool pool;
    WaveformCache cache{pool};
};

} // namespace

TEST_F(WaveformCacheTest, SineGivesEvenFullLevelsAndIsStored)
{
    const QUrl url = QUrl::fromLocalFile(MediaFixtures::sineWav());
    EXPECT_FALSE(cache.cached(url).has_value());
    const std::optional<QList<float>> levels = waitFor(cache.load(url));
    ASSERT_TRUE(levels.has_value());
    ASSERT_EQ(levels->size(), 120);
    // Levels are scaled so that the loudest becomes 1.0, whatever the volume of the recording.
    EXPECT_FLOAT_EQ(*std::max_element(levels->cbegin(), levels->cend()), 1.0f);
    EXPECT_GT(*std::min_element(levels->cbegin(), levels->cend()), 0.95f) << "a steady tone is level throughout";
    EXPECT_EQ(cache.cached(url), levels);

    const QFuture<std::optional<QList<float>>> again = cache.load(url);
    EXPECT_TRUE(again.isFinished()) << "the stored levels come back without reading";
    EXPECT_EQ(again.result(), levels);
}

TEST_F(WaveformCacheTest, SilenceGivesZerosThatAreStoredToo)
{
    const QUrl url = QUrl::fromLocalFile(MediaFixtures::silenceWav());
    const std::optional<QList<float>> levels = waitFor(cache.load(url));
    ASSERT_TRUE(levels.has_value());
    // With a highest peak of zero there is nothing to scale by, so the levels stay at zero.
    // Silence is a valid result and is stored, unlike a file without sound, which gives an empty
    // optional.
    EXPECT_EQ(*levels, QList<float>(120, 0.0f));
    EXPECT_TRUE(cache.cached(url).has_value());
}

TEST_F(WaveformCacheTest, ShortSoundVideoSoundAndFilesWithout)
{
    const std::optional<QList<float>> tiny = WaveformCache::readPeaks(MediaFixtures::tinyWav(), 120, CancelToken::none());
    ASSERT_TRUE(tiny.has_value());
    EXPECT_EQ(tiny->size(), 120) << "fewer windows than levels still fill all 120";

    EXPECT_TRUE(WaveformCache::readPeaks(MediaFixtures::h264WithAudio(), 120, CancelToken::none()).has_value());
    // A video without an audio track gives no result at all, not 120 zeros.
    EXPECT_FALSE(WaveformCache::readPeaks(MediaFixtures::h264Silent(), 120, CancelToken::none()).has_value());
    EXPECT_FALSE(WaveformCache::readPeaks(MediaFixtures::notMedia(root()), 120, CancelToken::none()).has_value());

    const QUrl missing = QUrl::fromLocalFile(path(QStringLiteral("gone.wav")));
    const QFuture<std::optional<QList<float>>> future = cache.load(missing);
    EXPECT_TRUE(future.isFinished());
    EXPECT_FALSE(future.result().has_value());
    EXPECT_FALSE(cache.cached(missing).has_value());
}

TEST_F(WaveformCacheTest, TheStoreKeepsTheMostRecentlyUsedFiles)
{
    WaveformCache small(pool, 2);
    const QUrl sine = QUrl::fromLocalFile(MediaFixtures::sineWav());
    const QUrl silence = QUrl::fromLocalFile(MediaFixtures::silenceWav());
    const QUrl tiny = QUrl::fromLocalFile(MediaFixtures::tinyWav());
    ASSERT_TRUE(waitFor(small.load(sine)).has_value());
    ASSERT_TRUE(waitFor(small.load(silence)).has_value());
    // This lookup counts as a use. Without it sine would be the oldest entry, and loading tiny
    // would drop it instead of silence.
    ASSERT_TRUE(small.cached(sine).has_value()); // now the most recently used of the two
    ASSERT_TRUE(waitFor(small.load(tiny)).has_value());

    EXPECT_TRUE(small.cached(sine).has_value());
    EXPECT_FALSE(small.cached(silence).has_value()) << "the least recently used file leaves first";
    EXPECT_TRUE(small.cached(tiny).has_value());
}

namespace {

// The name also becomes the suffix of the test's name, so it must be unique and made of letters
// and digits.
struct ReduceCase {
    const char *name;
    QList<float> peaks;
    int count;
    QList<float> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ReduceCase. It prints the case name in place of raw bytes.
void PrintTo(const ReduceCase &c, std::ostream *os)
{
    *os << c.name;
}

class WaveformReduce : public ::testing::TestWithParam<ReduceCase> {};

} // namespace

TEST_P(WaveformReduce, BucketsTakeTheirLargestPeakAndAreNormalised)
{
    // The lists are compared exactly, without tolerance, so new cases need peaks whose quotients
    // come out exact, such as 0.2 / 0.4.
    EXPECT_EQ(WaveformCache::reduce(GetParam().peaks, GetParam().count), GetParam().expected);
}

// In exactSplit the pairs have maxima 0.2 and 0.4, and dividing by 0.4 gives 0.5 and 1.0. In
// fewerPeaksRepeat each of the two peaks fills two of the four levels. The maxima in unevenSplit
// are 0.4 and 0.8, whichever side the middle peak falls on. No peaks or a count of zero gives an
// empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaveformReduce,
    ::testing::Values(ReduceCase{"noPeaks", {}, 4, {}},
                      ReduceCase{"zeroCount", {0.5f}, 0, {}},
                      ReduceCase{"exactSplit", {0.1f, 0.2f, 0.4f, 0.3f}, 2, {0.5f, 1.0f}},
                      ReduceCase{"fewerPeaksRepeat", {0.25f, 0.5f}, 4, {0.5f, 0.5f, 1.0f, 1.0f}},
                      ReduceCase{"unevenSplit", {0.2f, 0.4f, 0.1f, 0.8f, 0.4f}, 2, {0.5f, 1.0f}},
                      ReduceCase{"allZero", {0.0f, 0.0f, 0.0f}, 2, {0.0f, 0.0f}}),
    [](const auto &info) { return std::string(info.param.name); });
