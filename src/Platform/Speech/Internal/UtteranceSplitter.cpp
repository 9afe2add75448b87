/*
 * Measures the loudness of 10 ms frames, derives a quiet threshold from their distribution and
 * walks the frames once to place cuts. Positions are counted in frames throughout and turned into
 * sample indices only when a cut is stored.
 */
#include "Platform/Speech/Internal/UtteranceSplitter.h"

#include <algorithm>
#include <cmath>

namespace UtteranceSplitter {
namespace {

constexpr double shortestSeconds = 5.0;
constexpr double longestSeconds = 30.0;
constexpr double pauseSeconds = 0.3;
constexpr double framesPerSecond = 100.0;
constexpr double quietCeiling = 100.0; // RMS of 16-bit samples, about -50 dBFS

std::vector<double> frameLevels(std::span<const std::int16_t> samples, std::size_t frameLength)
{
    std::vector<double> levels;
    levels.reserve(samples.size() / frameLength + 1);
    for (std::size_t start = 0; start < samples.size(); start += frameLength) {
        const std::size_t end = std::min(samples.size(), start + frameLength);
        double sum = 0;
        for (std::size_t i = start; i < end; ++i)
            sum += double(samples[i]) * samples[i];
        // The last frame may be short, so the sum is divided by its actual length.
        levels.push_back(std::sqrt(sum / double(end - start)));
    }
    return levels;
}

double level(std::vector<double> levels, double share)
{
    const auto at = levels.begin() + std::ptrdiff_t(double(levels.size() - 1) * share);
    std::nth_element(levels.begin(), at, levels.end());
    return *at;
}

// Levels of 50 and 5000 at the two shares give min(150, 500) = 150. A steady 5000 gives 500, so
// none of its frames is quiet.
double quietThreshold(const std::vector<double> &levels)
{
    // Above the floor of steady noise, but well below the loud part, so sound without any pause (music, a
    // tone) has no quiet in it.
    return std::max(quietCeiling, std::min(3.0 * level(levels, 0.1), 0.1 * level(levels, 0.9)));
}

} // namespace

std::vector<std::size_t> cuts(std::span<const std::int16_t> samples, int sampleRate)
{
    // At least one sample, or the frame loop would not advance.
    const std::size_t frameLength = std::max<std::size_t>(1, std::size_t(sampleRate / framesPerSecond));
    const std::vector<double> levels = frameLevels(samples, frameLength);
    if (levels.empty())
        return {};
    const double threshold = quietThreshold(levels);
    const auto frames = [](double seconds) { return std::size_t(seconds * framesPerSecond); };

    std::vector<std::size_t> result;
    std::size_t start = 0;   // first frame of the open utterance
    std::size_t quietRun = 0; // quiet frames up to and including the current one
    for (std::size_t frame = 0; frame < levels.size(); ++frame) {
        quietRun = levels[frame] <= threshold ? quietRun + 1 : 0;
        const std::size_t length = frame + 1 - start;
        std::size_t cut = 0;
        if (length >= frames(shortestSeconds) && quietRun >= frames(pauseSeconds)) {
            // If frames 600 to 629 are the quiet run, the cut is 630 - 15 = 615, its middle.
            cut = frame + 1 - frames(pauseSeconds) / 2;
        } else if (length >= frames(longestSeconds)) {
            // An utterance from frame 0 gets here at frame 2999 and searches frames 1500 to 2999,
            // so neither part is shorter than 15 s.
            const auto from = levels.begin() + std::ptrdiff_t(start + frames(longestSeconds / 2));
            cut = std::size_t(std::min_element(from, levels.begin() + std::ptrdiff_t(frame + 1)) - levels.begin());
        } else {
            continue;
        }
        // A cut at the end would open an empty utterance.
        if (cut * frameLength >= samples.size())
            break;
        result.push_back(cut * frameLength);
        start = cut;
        quietRun = 0;
    }
    return result;
}

} // namespace UtteranceSplitter
