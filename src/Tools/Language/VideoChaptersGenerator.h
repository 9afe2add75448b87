#pragma once

#include "Tools/Language/GeneratedVideoChapters.h"
#include "Tools/Language/LanguageStatus.h"
#include "Tools/Speech/TranscribedWord.h"

#include <QList>
#include <QString>

class CancelToken;
class LanguageModel;

/// A chapter that passed validation: its start in whole seconds and its trimmed title.
struct VideoChapter {
    qint64 seconds = 0;
    QString title;

    friend bool operator==(const VideoChapter &, const VideoChapter &) = default;
};

/// A description, chapter marks, title ideas and tags for a video, from its transcript's timed words with the
/// language model, as one plain text. The model's start times are untrusted: they are parsed leniently and
/// validated (first at 00:00, strictly increasing, inside the video). Blocks the calling worker thread.
namespace VideoChaptersGenerator {

/// The text for a video of `duration` seconds (0 or less, or not finite: unknown, the last word's end is used).
/// The outline is the most detailed one of at most 5000 characters whose request fits the loaded model.
/// Reports "Writing chapters and a description…", asks one session for the record and, when it has fewer than
/// two valid chapters, "Refining the chapters…" and asks the same session once more, keeping the answer with
/// more valid chapters (the first on a tie, and the first when the second request fails). Throws ToolError
/// "Pellovane couldn't find any speech in this video." when there are no words (before any request), the
/// mapped IntelligenceError of a failed first request, and Cancelled.
QString generate(LanguageModel &model, const QList<TranscribedWord> &words, double duration,
                 const CancelToken &cancel, const LanguageStatusHandler &onStatus = {});

/// Lines "[MM:SS] words…" of the transcript in time blocks, the most detailed layout that fits in `maxChars`
/// user-perceived characters; the coarsest layout (12 lines of 5 words) whatever its length when none fits.
/// Empty for no words. Pure.
QString timeTaggedOutline(const QList<TranscribedWord> &words, int maxChars);

/// Seconds as shown: rounded (halves away from zero), "MM:SS" below an hour, else "H:MM:SS"; a negative or
/// not-a-number time as 00:00. Pure.
QString chapterTimestamp(double seconds);

/// A start time as the model wrote it: "SS", "MM:SS" or "H:MM:SS" (empty parts skipped), a part that is not a
/// finite number counting as 0, any other number of parts giving 0. Pure.
double parseTimestamp(const QString &text);

/// The model's chapters made usable: titles trimmed and blank ones dropped, chapters at or after the end of a
/// known duration (or beyond whole seconds) dropped, sorted stably by start, the first moved to 0, repeated
/// starts dropped. Pure.
QList<VideoChapter> validatedChapters(const QList<GeneratedChapter> &chapters, double duration);

/// The final text: the summary, "Chapters" with one line per valid chapter (or "00:00 Intro"), the numbered
/// title ideas and the tags, each section present only when it has entries; it ends with a line feed. Pure.
QString format(const GeneratedVideoChapters &answer, double duration);

} // namespace VideoChaptersGenerator
