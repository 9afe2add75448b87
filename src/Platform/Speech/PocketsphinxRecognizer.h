#pragma once

#include "Platform/Speech/PocketsphinxModel.h"
#include "Platform/Speech/RecognizedWord.h"

#include <QList>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class CancelToken;

/// Recognises the words spoken in 16 kHz mono 16-bit audio with one installed model, and says when each is
/// spoken. Long audio is cut into utterances at pauses; each utterance's best path gives the words, without
/// silence, filler and pronunciation-variant marks.
///
/// Threads: one recogniser is used by one thread at a time (any worker thread; move it, don't share it);
/// recognisers on different threads work independently.
/// Failures: making one throws RecognitionError (stage load) when the model cannot be loaded; `recognize`
/// throws RecognitionError (stage decode) when the decoder fails and Cancelled when `cancel` fires.
class PocketsphinxRecognizer {
public:
    /// The only input rate the models take.
    static constexpr int sampleRate = 16000;

    /// Loads `model` (a second or so for the English model).
    explicit PocketsphinxRecognizer(const PocketsphinxModel &model);
    PocketsphinxRecognizer(PocketsphinxRecognizer &&) noexcept;
    PocketsphinxRecognizer &operator=(PocketsphinxRecognizer &&) noexcept;
    ~PocketsphinxRecognizer();

    /// The words in `samples` in the order they are spoken, timed from the first sample. `cancel` is checked
    /// before each block of about a quarter of a second; `progress` (may be empty) gets the fraction of the
    /// samples recognised after each block, growing to 1.0. Each call starts afresh, so one recogniser can
    /// serve several inputs in turn.
    QList<RecognizedWord> recognize(std::span<const std::int16_t> samples, const CancelToken &cancel,
                                    const std::function<void(double)> &progress);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
