#pragma once

#include "Tools/Speech/TranscriptionLanguage.h"

#include <QList>
#include <QString>

#include <optional>

/// What the subtitles tool produces.
enum class SubtitleOutput {
    burnIn, ///< "burnIn": the video with the captions drawn into the picture
    srt,    ///< "srt": a SubRip file
    vtt,    ///< "vtt": a WebVTT file
};

/// Where burnt-in captions sit.
enum class CaptionPosition {
    bottom, ///< "bottom"
    top,    ///< "top"
};

/// How large burnt-in captions are, as a share of the frame's height.
enum class CaptionFontSize {
    small,  ///< "small": 0.045 of the height
    medium, ///< "medium": 0.06
    large,  ///< "large": 0.078
};

namespace SubtitleOutputs {
const QList<SubtitleOutput> &allCases();
/// The case's string value (its id): "burnIn", "srt", "vtt".
QString toString(SubtitleOutput output);
/// The case with exactly that string value (case-sensitive), or nothing.
std::optional<SubtitleOutput> fromString(const QString &value);
} // namespace SubtitleOutputs

namespace CaptionPositions {
const QList<CaptionPosition> &allCases();
/// "bottom", "top".
QString toString(CaptionPosition position);
std::optional<CaptionPosition> fromString(const QString &value);
/// "Bottom", "Top".
QString title(CaptionPosition position);
} // namespace CaptionPositions

namespace CaptionFontSizes {
const QList<CaptionFontSize> &allCases();
/// "small", "medium", "large".
QString toString(CaptionFontSize size);
std::optional<CaptionFontSize> fromString(const QString &value);
/// "Small", "Medium", "Large".
QString title(CaptionFontSize size);
/// The caption font size for a frame `videoHeight` high, in the same units: the size's share of the height
/// rounded to the nearest whole number (halves up), and at least 14.
double points(CaptionFontSize size, double videoHeight);
} // namespace CaptionFontSizes

/// The look of burnt-in captions: white text on a translucent black box, or with a soft shadow when
/// `backgroundBox` is off.
struct SubtitleStyle {
    CaptionFontSize fontSize = CaptionFontSize::medium;
    CaptionPosition position = CaptionPosition::bottom;
    bool backgroundBox = true;

    friend bool operator==(const SubtitleStyle &, const SubtitleStyle &) = default;
};

/// The subtitles tool's settings: the language to transcribe (auto-detect at first), the output and the
/// burn-in style. A plain value its tool model owns.
struct SubtitlesOptions {
    TranscriptionLanguage language = TranscriptionLanguage::common().first();
    SubtitleOutput output = SubtitleOutput::burnIn;
    SubtitleStyle style;

    friend bool operator==(const SubtitlesOptions &, const SubtitlesOptions &) = default;
};
