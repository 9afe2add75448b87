#pragma once

#include "App/ToolModels/SubtitlesPhase.h"
#include "Tools/Video/Subtitles/SubtitlesOptions.h"

#include <QString>

#include <optional>

/// The words the subtitle editor derives from its model: times, counts and titles. Pure; any thread.
namespace SubtitlesTexts {

/// "m:ss.d" of `seconds`, rounded to tenths (halves away from zero), minutes not wrapped into hours;
/// "0:00.0" for a negative or non-finite value.
QString shortTimecode(double seconds);
/// "<n>%" of a fraction, the fractional part dropped (0.999 gives 99%); 0% for a non-finite fraction.
QString transcribingPercent(double fraction);
/// The caption column's summary: "1 line"/"<n> lines" (only when `phase` is ready), then the language label.
QString captionSummary(const SubtitlesPhase &phase, int captionCount, const std::optional<QString> &languageLabel);
/// "Caption <p> of <n>" at a position, else "<n> captions" (or "1 caption") and the language label; counts
/// with the locale's grouping.
QString positionText(std::optional<int> position, int captionCount, const std::optional<QString> &languageLabel);
/// "1 caption" / "<n> captions", no grouping.
QString captionCountTitle(int count);
/// What an export made: "Burned into your video", "SRT file" or "VTT file", then " · " and the language.
QString resultSubtitle(SubtitleOutput output, const std::optional<QString> &languageLabel);

/// The strip's language menu title: "Detect", "Detect · <label>" for auto-detect, else the language's label.
QString languageTitle(const TranscriptionLanguage &language, const std::optional<QString> &languageLabel);
/// "Medium, bottom".
QString styleTitle(const SubtitleStyle &style);
/// "Listening…" while transcribing, else "Add subtitles", "Save SRT" or "Save VTT".
QString mainTitle(const SubtitlesPhase &phase, SubtitleOutput output);
/// The output segment's label: "Burn into video", "SRT file", "VTT file"; compact "Burn in", "SRT", "VTT".
QString outputLabel(SubtitleOutput output, bool compact);

} // namespace SubtitlesTexts
