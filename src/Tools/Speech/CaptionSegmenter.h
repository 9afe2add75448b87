#pragma once

#include "Tools/Speech/Caption.h"
#include "Tools/Speech/TranscribedWord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// Turns a transcript's timed words into readable captions: at most two lines of at most 42 user-perceived
/// characters, at most 7 s of speech, closed at sentence ends, pauses and clause ends, then with their timing
/// tidied (a second on screen where the next caption allows, no overlaps). Pure functions; any thread.
namespace CaptionSegmenter {

/// Longest line, in user-perceived characters (a combined letter or an emoji sequence counts once).
inline constexpr int lineWidth = 42;
/// A word is not added when the caption would then run longer than this from its first word's start.
inline constexpr double longestCaption = 7.0;
/// A silence at least this long after a word allows a break…
inline constexpr double pause = 0.5;
/// …once the caption has run at least this long.
inline constexpr double shortestPauseBreak = 1.2;
/// A clause end closes the caption once it has run at least this long.
inline constexpr double clauseBreak = 4.2;
/// Score bonuses of a two-line split right after a sentence or a clause end (lower scores win).
inline constexpr double sentenceBonus = -30.0;
inline constexpr double clauseBonus = -15.0;
/// The shortest time on screen the timing pass gives a caption where the next one leaves room.
inline constexpr double shortestCaption = 1.0;

/// The captions of `words` (in spoken order), in the same order, each with a new id. Words that are blank
/// (spaces and tabs only) are dropped; the others keep their text. A word longer than a line (text without
/// spaces, such as Japanese or Chinese, often arrives as one long run) is cut at word boundaries, else
/// between characters, into pieces that fit, its time shared among them by length.
QList<Caption> captions(const QList<TranscribedWord> &words);

/// `words` laid out as one line when they fit joined by single spaces, else as the best-balanced two lines
/// (preferring a break after a sentence or a clause end); nothing when no layout fits, such as a lone word
/// longer than a line.
std::optional<QStringList> wrap(const QStringList &words);

/// The number of user-perceived characters (grapheme clusters) of `text`.
qsizetype characterCount(const QString &text);

} // namespace CaptionSegmenter
