#pragma once

#include "Tools/Speech/Caption.h"

#include <QList>
#include <QString>

/// The text of SubRip (SRT) and WebVTT subtitle files for a list of captions: "\n" line ends, cues in list
/// order, the caption ids not written. The caller encodes it as UTF-8 without a byte-order mark. A caption's
/// text cannot end its cue early or pass for a timing line: blank lines inside it are folded, an arrow
/// "-->" becomes "->" in SRT, and WebVTT text has "&", "<" and ">" written as character references (shown
/// as the characters). Pure functions; any thread.
namespace SubtitleWriter {

/// Numbered cues ("1", "00:00:01,500 --> 00:00:03,250", the text, a blank line); empty for no captions.
QString srt(const QList<Caption> &captions);
/// "WEBVTT", a blank line, then cues without numbers or settings, each followed by a blank line.
QString vtt(const QList<Caption> &captions);

/// Seconds as "HH:MM:SS,mmm" and "HH:MM:SS.mmm": rounded to the nearest millisecond (halves up), a negative
/// or not-a-number time as 0, an infinite one as the longest time written; hours take as many digits as they
/// need.
QString srtTimestamp(double seconds);
QString vttTimestamp(double seconds);

} // namespace SubtitleWriter
