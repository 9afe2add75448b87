#pragma once

#include <optional>

/// A progress report of a transcription. `preparing` covers work before recognition (a model download or
/// check), with a fraction only when the engine can measure it; `transcribing` covers reading the audio and
/// recognising it, with a fraction from 0 to 1 that only grows.
struct TranscriptionPhase {
    enum class Kind { preparing, transcribing };

    Kind kind = Kind::preparing;
    std::optional<double> fraction;

    static TranscriptionPhase preparing(std::optional<double> fractionComplete = std::nullopt)
    {
        return {Kind::preparing, fractionComplete};
    }
    static TranscriptionPhase transcribing(double fraction) { return {Kind::transcribing, fraction}; }

    friend bool operator==(const TranscriptionPhase &, const TranscriptionPhase &) = default;
};
