// Where long audio is cut into utterances: in pauses, at the latest after 30 s, never in short input.

#include "Platform/Speech/Internal/UtteranceSplitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int rate = 16000;

/// A 300 Hz tone ("speech") or nothing, for `seconds`, over steady white noise of RMS `noise`.
struct Stretch {
    double seconds;
    bool tone;
};

std::vector<std::int16_t> signal(const std::vector<Stretch> &stretches, double noise)
{
    std::mt19937 random(7);
    std::normal_distribution<double> hiss(0.0, noise > 0 ? noise : 1e-9);
    std::vector<std::int16_t> samples;
    for (const Stretch &stretch : stretches) {
        const auto count = std::size_t(stretch.seconds * rate);
        for (std::size_t i = 0; i < count; ++i) {
            double value = noise > 0 ? hiss(random) : 0.0;
            if (stretch.tone)
                value += 8000 * std::sin(2 * std::numbers::pi * 300 * double(samples.size()) / rate);
            samples.push_back(std::int16_t(std::clamp(value, -32768.0, 32767.0)));
        }
    }
    return samples;
}

struct SplitCase {
    const char *name;
    std::vector<Stretch> stretches;
    double noise;
    /// Each cut must fall in one of these [from, to] second ranges, one cut per range, in order.
    std::vector<std::pair<double, double>> cutsWithin;
    friend void PrintTo(const SplitCase &c, std::ostream *out) { *out << c.name; }
};

class UtteranceSplitterTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(UtteranceSplitterTest, CutsFallWhereExpected)
{
    const SplitCase &c = GetParam();
    const std::vector<std::int16_t> samples = signal(c.stretches, c.noise);
    const std::vector<std::size_t> cuts = UtteranceSplitter::cuts(samples, rate);
    ASSERT_EQ(cuts.size(), c.cutsWithin.size());
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const double at = double(cuts[i]) / rate;
        EXPECT_GE(at, c.cutsWithin[i].first) << i;
        EXPECT_LE(at, c.cutsWithin[i].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, UtteranceSplitterTest,
    ::testing::Values(
        // Too short to cut, pauses or not.
        SplitCase{"ShortInput", {{2, true}, {0.5, false}, {2, true}}, 0, {}},
        // Pauses before 5 s are kept inside the utterance; the first one after it takes the cut.
        SplitCase{"FirstPauseAfterFiveSeconds",
                  {{2, true}, {0.5, false}, {4, true}, {0.6, false}, {4, true}},
                  0,
                  {{6.5, 7.1}}},
        // A steady hiss is the floor: pauses are found above it.
        SplitCase{"PauseOverHiss",
                  {{6, true}, {0.6, false}, {6, true}, {0.6, false}, {6, true}},
                  300,
                  {{6.0, 6.6}, {12.6, 13.2}}},
        SplitCase{"NoAudio", {}, 0, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UtteranceSplitterForcedTest, SoundWithoutPauseIsCutEveryFifteenToThirtySeconds)
{
    const std::vector<std::int16_t> samples = signal({{70, true}}, 0);
    std::vector<std::size_t> bounds = UtteranceSplitter::cuts(samples, rate);
    ASSERT_GE(bounds.size(), 2u);
    bounds.insert(bounds.begin(), 0);
    bounds.push_back(samples.size());
    for (std::size_t i = 1; i < bounds.size(); ++i) {
        const double length = double(bounds[i] - bounds[i - 1]) / rate;
        EXPECT_LE(length, 30.0) << i;
        if (i + 1 < bounds.size()) {
            EXPECT_GE(length, 15.0) << i;
        }
    }
}

} // namespace
