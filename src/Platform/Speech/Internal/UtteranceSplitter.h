#pragma once

// Internal to Platform/Speech.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// Cuts long audio into utterances the recogniser decodes one at a time, so its search never grows with the
/// length of the input. A cut falls in a pause: the middle of the first 0.3 s of quiet once an utterance has
/// run 5 s; with no pause by 30 s, at the quietest 10 ms between 15 s and 30 s. Quiet is judged against the
/// input's own levels: up to three times the level of its quietest tenth (steady noise), but at least 20 dB
/// below the level of its loudest tenth; anything under -50 dBFS is quiet.
namespace UtteranceSplitter {

/// The sample indices where new utterances begin, increasing, each inside (0, samples.size()).
std::vector<std::size_t> cuts(std::span<const std::int16_t> samples, int sampleRate);

} // namespace UtteranceSplitter
