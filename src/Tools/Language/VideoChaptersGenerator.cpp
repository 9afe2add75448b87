/*
 * Turns a transcript's timed words into one plain text of summary, chapters, title ideas and tags
 * by asking a language model. generate drops blank words, fits a timestamped outline to the
 * model's context, asks for a structured answer, and asks the same session again when fewer than
 * two chapters survive validation. timeTaggedOutline builds the prompt's body, parseTimestamp and
 * validatedChapters clean what comes back, and format writes the text. The same validation both
 * judges an answer and prints it, so both uses must be given the same duration.
 */
#include "Tools/Language/VideoChaptersGenerator.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Error.h"
#include "Platform/Language/GenerationSchema.h"
#include "Platform/Language/LanguageLogging.h"
#include "Platform/Language/LanguageModel.h"
#include "Platform/Language/TextBoundaries.h"
#include "Tools/Language/ContextFit.h"
#include "Tools/Language/IntelligenceError.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The rule about 00:00 is only a request to the model; validatedChapters enforces it by moving the
// first start to 0.
const QString kInstructions = QStringLiteral(
    "You create YouTube chapters, a description, title ideas and tags from a timestamped transcript outline. Use "
    "only what's in the transcript. Choose chapter start times from the [timestamps] shown. The first chapter "
    "must start at 00:00.");
const QString kPromptHead = QStringLiteral("Transcript outline with [timestamps]:\n\n");
// Counted in graphemes and for the outline alone; the prompt head comes on top and is included
// when the request is measured.
constexpr int kMaxOutlineCharacters = 5000;

/// Whole seconds (halves away from zero), or nothing for a time that is not finite or does not fit 64 bits.
std::optional<qint64> wholeSeconds(double seconds)
{
    // Casting a double that is not finite or out of range to an integer is undefined, so both
    // checks must come before the cast.
    if (!std::isfinite(seconds))
        return std::nullopt;
    const double rounded = std::round(seconds);
    // 2^63 itself is not representable as a qint64; stay clearly inside the range.
    if (rounded >= 9.2e18 || rounded <= -9.2e18)
        return std::nullopt;
    return static_cast<qint64>(rounded);
}

/// The words that carry speech, their text trimmed (engines may deliver surrounding spaces or blank words).
QList<TranscribedWord> spokenWords(const QList<TranscribedWord> &words)
{
    QList<TranscribedWord> spoken;
    for (const TranscribedWord &word : words) {
        const QString text = word.text.trimmed();
        if (!text.isEmpty())
            spoken.append(TranscribedWord(text, word.start, word.end));
    }
    return spoken;
}

/// One outline attempt: blocks of at least `duration / lines` seconds (at least 8), each written as its
/// start time and its first `perBlock` words.
QString build(const QList<TranscribedWord> &words, double duration, int lines, int perBlock)
{
    // An hour over 90 lines gives blocks of 40 seconds; five minutes would give 3.3, which is
    // raised to 8 so that short videos are not cut into tiny lines.
    const double interval = std::max(duration / lines, 8.0);
    QStringList outline;
    // Needs at least one word; timeTaggedOutline returns early when there is none.
    double blockStart = words.first().start;
    QStringList block;
    const auto close = [&] {
        outline.append(QLatin1Char('[') + VideoChaptersGenerator::chapterTimestamp(blockStart) + QStringLiteral("] ")
                       + block.mid(0, perBlock).join(QLatin1Char(' ')));
    };
    for (const TranscribedWord &word : words) {
        // A block opens at the start of a real word, not at a multiple of the interval: with 40
        // seconds and a block from 0, a word at 41.5 opens the next one at 41.5. A long pause
        // therefore leaves no empty lines.
        if (!block.isEmpty() && word.start - blockStart >= interval) {
            close();
            block.clear();
            blockStart = word.start;
        }
        block.append(word.text);
    }
    // The last block is still open when the words run out; without this call the transcript's end
    // would be missing.
    close();
    return outline.join(QLatin1Char('\n'));
}

// Two answers are compared by the chapters that survive validation, not by how many the model
// listed.
qsizetype validCount(const GeneratedVideoChapters &answer, double duration)
{
    return VideoChaptersGenerator::validatedChapters(answer.chapters, duration).size();
}

/// The most detailed outline of at most 5000 characters whose request fits the loaded model's context.
QString fittedOutline(const LanguageSession &session, const QList<TranscribedWord> &words)
{
    // Measures the same head, outline and schema that generate sends; if the two drift apart, the
    // fitted size no longer holds for the real request.
    const auto measure = [&](const QString &outline) {
        return session.measureStructured(kPromptHead + outline, GeneratedVideoChapters::schema());
    };
    const int limit = ContextFit::characterLimit(kMaxOutlineCharacters, [&](int characters) {
        return measure(VideoChaptersGenerator::timeTaggedOutline(words, characters));
    });
    // The search yields only a number, so the outline is built once more for it. The limit selects
    // one of the fixed layouts and never cuts a line short.
    return VideoChaptersGenerator::timeTaggedOutline(words, limit);
}

// The handler is optional, and an empty one must not be called.
void report(const LanguageStatusHandler &onStatus, const QString &text)
{
    if (onStatus)
        onStatus(text);
}

} // namespace

namespace VideoChaptersGenerator {

QString timeTaggedOutline(const QList<TranscribedWord> &allWords, int maxChars)
{
    const QList<TranscribedWord> words = spokenWords(allWords);
    if (words.isEmpty())
        return {};
    // The floor of one second covers a transcript whose last end is not after its first start.
    const double span = std::max(words.last().end - words.first().start, 1.0);
    // Ordered from most to least detailed, since the first layout that fits wins. The word count
    // falls from roughly 90 × 24 = 2160 to 16 × 6 = 96.
    static constexpr struct {
        int lines;
        int perBlock;
    } kAttempts[] = {{90, 24}, {72, 20}, {60, 16}, {48, 12}, {36, 10}, {24, 8}, {16, 6}};
    for (const auto &attempt : kAttempts) {
        QString outline = build(words, span, attempt.lines, attempt.perBlock);
        // Graphemes, not UTF-16 units: a letter with a combining accent counts once.
        if (TextBoundaries::graphemeCount(outline) <= maxChars)
            return outline;
    }
    return build(words, span, 12, 5);
}

QString chapterTimestamp(double seconds)
{
    // Not-a-number fails every comparison and so counts as 0 too; a century caps absurd values.
    const double clamped = seconds > 0 ? std::min(seconds, 100.0 * 365 * 24 * 3600) : 0.0;
    // Rounding comes before the split into minutes and seconds, so 59.6 becomes 01:00 and not
    // 00:60. 3725.4 becomes 1:02:05.
    const qint64 total = static_cast<qint64>(std::round(clamped));
    const qint64 hours = total / 3600;
    const qint64 minutes = total % 3600 / 60;
    const qint64 rest = total % 60;
    const auto twoDigits = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    if (hours == 0)
        return twoDigits(minutes) + QLatin1Char(':') + twoDigits(rest);
    return QString::number(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(rest);
}

double parseTimestamp(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    // "1:02:05" gives 3725. Skipping empty parts makes "1::30" read as 1 and 30, which is 90
    // seconds.
    const QStringList parts = text.mid(begin, end - begin).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QList<double> values;
    for (const QString &part : parts) {
        bool ok = false;
        const double value = part.toDouble(&ok);
        values.append(ok && std::isfinite(value) ? value : 0.0);
    }
    switch (values.size()) {
    case 1:
        return values[0];
    case 2:
        return values[0] * 60 + values[1];
    case 3:
        return values[0] * 3600 + values[1] * 60 + values[2];
    default:
        return 0;
    }
}

// With a duration of 600 and starts of 12, 90, 90 and 700, the 700 is dropped, 12 becomes 0 and
// the second 90 goes, leaving 0 and 90.
QList<VideoChapter> validatedChapters(const QList<GeneratedChapter> &chapters, double duration)
{
    // A duration that cannot be expressed in whole seconds becomes 0, which switches the upper
    // limit off.
    const qint64 total = wholeSeconds(duration).value_or(0);
    QList<VideoChapter> candidates;
    for (const GeneratedChapter &chapter : chapters) {
        const std::optional<qint64> seconds = wholeSeconds(parseTimestamp(chapter.timestamp));
        const QString title = chapter.title.trimmed();
        // A start beyond whole seconds lies after any video there is.
        if (!seconds || title.isEmpty() || (total > 0 && *seconds >= total))
            continue;
        candidates.append({*seconds, title});
    }
    // Stability decides between equal starts: the chapter the model wrote first is the one kept
    // below.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const VideoChapter &a, const VideoChapter &b) { return a.seconds < b.seconds; });
    if (candidates.isEmpty())
        return {};
    // Must follow the sort, so that the earliest chapter is the one moved, and precede the filter,
    // which then drops other starts not above 0: -5, -3 and 40 become 0 and 40.
    candidates.first().seconds = 0;
    QList<VideoChapter> kept;
    for (const VideoChapter &chapter : candidates) {
        if (kept.isEmpty() || chapter.seconds > kept.last().seconds)
            kept.append(chapter);
    }
    return kept;
}

QString format(const GeneratedVideoChapters &answer, double duration)
{
    QString text = answer.summary.trimmed() + QStringLiteral("\n\nChapters\n");
    const QList<VideoChapter> chapters = validatedChapters(answer.chapters, duration);
    if (chapters.isEmpty())
        text += QStringLiteral("00:00 Intro\n");
    for (const VideoChapter &chapter : chapters)
        text += chapterTimestamp(double(chapter.seconds)) + QLatin1Char(' ') + chapter.title + QLatin1Char('\n');

    QStringList ideas;
    for (const QString &idea : answer.titleIdeas) {
        const QString trimmed = idea.trimmed();
        // Numbered by the ideas kept so far, so a blank entry leaves no gap in the numbering.
        if (!trimmed.isEmpty())
            ideas.append(QString::number(ideas.size() + 1) + QStringLiteral(". ") + trimmed);
    }
    if (!ideas.isEmpty())
        text += QStringLiteral("\nTitle ideas\n") + ideas.join(QLatin1Char('\n')) + QLatin1Char('\n');

    QStringList tags;
    for (const QString &tag : answer.tags) {
        // The hash signs go before the trim, so "# Travel" becomes "travel" and a lone "#" is
        // dropped as empty.
        const QString cleaned = QString(tag).remove(QLatin1Char('#')).trimmed().toLower();
        if (!cleaned.isEmpty())
            tags.append(cleaned);
    }
    if (!tags.isEmpty())
        text += QStringLiteral("\nTags: ") + tags.join(QStringLiteral(", ")) + QLatin1Char('\n');
    return text;
}

QString generate(LanguageModel &model, const QList<TranscribedWord> &allWords, double duration,
                 const CancelToken &cancel, const LanguageStatusHandler &onStatus)
{
    const QList<TranscribedWord> words = spokenWords(allWords);
    if (words.isEmpty())
        throw ToolError(QStringLiteral("Pellovane couldn't find any speech in this video."));

    // Not-a-number fails the comparison and infinity fails wholeSeconds, so both fall back to the
    // last word's end.
    const double knownDuration = duration > 0 && wholeSeconds(duration) ? duration : words.last().end;

    report(onStatus, QStringLiteral("Writing chapters and a description\u2026"));
    try {
        const std::unique_ptr<LanguageSession> session = model.makeSession(kInstructions);
        const GenerationSchema &schema = GeneratedVideoChapters::schema();
        const QString prompt = kPromptHead + fittedOutline(*session, words);
        GeneratedVideoChapters kept = GeneratedVideoChapters::fromJson(session->respondStructured(prompt, schema, cancel));
        const qsizetype firstCount = validCount(kept, knownDuration);
        // A single valid chapter has been moved to 0, so it marks nothing beyond the video's
        // start; two are the least that divide it.
        if (firstCount < 2) {
            report(onStatus, QStringLiteral("Refining the chapters\u2026"));
            // The same session, so the model sees its first answer and can do better. A refinement that fails
            // costs nothing: the first answer stands.
            try {
                GeneratedVideoChapters second =
                    GeneratedVideoChapters::fromJson(session->respondStructured(prompt, schema, cancel));
                if (validCount(second, knownDuration) > firstCount)
                    kept = std::move(second);
            } catch (const Cancelled &) {
                // Must stand before the catch-all, which would otherwise take a cancellation for a
                // failed refinement and return a text.
                throw;
            } catch (...) {
                qCWarning(lcLanguage).noquote() << "Refining the chapters failed; the first answer stands:"
                                             << Error::describe(std::current_exception());
            }
        }
        return format(kept, knownDuration);
    } catch (...) {
        // Takes no argument and so depends on the exception being handled; keep it inside this
        // handler.
        IntelligenceError::rethrowMapped();
    }
}

} // namespace VideoChaptersGenerator
