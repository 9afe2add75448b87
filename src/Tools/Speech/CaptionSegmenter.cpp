#include "Tools/Speech/CaptionSegmenter.h"

#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace CaptionSegmenter {

namespace {

const QSet<QString> &sentenceEnders()
{
    static const QSet<QString> enders{QStringLiteral("."),      QStringLiteral("!"),      QStringLiteral("?"),
                                      QStringLiteral("\u2026"), QStringLiteral("\u3002"), QStringLiteral("\uFF01"),
                                      QStringLiteral("\uFF1F")};
    return enders;
}

const QSet<QString> &clauseEnders()
{
    static const QSet<QString> enders{QStringLiteral(","), QStringLiteral(";"), QStringLiteral(":"),
                                      QStringLiteral("\uFF0C"), QStringLiteral("\u3001")};
    return enders;
}

/// The last user-perceived character of `text` (empty for empty text).
QString lastCharacter(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype start = finder.toPreviousBoundary();
    return start < 0 ? QString() : text.mid(start);
}

bool endsSentence(const QString &word)
{
    return sentenceEnders().contains(lastCharacter(word));
}

bool endsClause(const QString &word)
{
    return clauseEnders().contains(lastCharacter(word));
}

bool isSpaceOrTab(QChar ch)
{
    return ch.category() == QChar::Separator_Space || ch == QLatin1Char('\t');
}

/// Blank for the segmenter: nothing but space separators and tabs (a line break is not blank).
bool isBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), isSpaceOrTab);
}

/// The string positions where each user-perceived character of `text` ends, in order.
QList<qsizetype> characterEnds(const QString &text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends << at;
    return ends;
}

/// Where to cut `text` (longer than a line) so that its head fits on one: the last word boundary that keeps
/// at least half a line in the head, else right after the line's last character.
qsizetype cutPosition(const QString &text)
{
    const QList<qsizetype> ends = characterEnds(text);
    const qsizetype lineEnd = ends.at(lineWidth - 1);
    const qsizetype halfLine = ends.at(lineWidth / 2 - 1);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(lineEnd);
    if (!words.isAtBoundary())
        words.toPreviousBoundary();
    const qsizetype boundary = words.position();
    return boundary >= halfLine ? boundary : lineEnd;
}

/// `word` as pieces of at most a line each, the spaces at each cut dropped, its time shared among them in
/// proportion to their lengths; a word that fits stays whole.
QList<TranscribedWord> fittingPieces(const TranscribedWord &word)
{
    QStringList texts;
    QString rest = word.text;
    while (characterCount(rest) > lineWidth) {
        const qsizetype cut = cutPosition(rest);
        QString head = rest.left(cut);
        while (!head.isEmpty() && isSpaceOrTab(head.back()))
            head.chop(1);
        rest = rest.mid(cut);
        while (!rest.isEmpty() && isSpaceOrTab(rest.front()))
            rest.remove(0, 1);
        if (!head.isEmpty())
            texts << head;
    }
    if (texts.isEmpty())
        return {word};
    if (!rest.isEmpty())
        texts << rest;

    qsizetype total = 0;
    for (const QString &text : texts)
        total += characterCount(text);
    QList<TranscribedWord> pieces;
    const double span = word.end - word.start;
    qsizetype before = 0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const qsizetype after = before + characterCount(texts.at(i));
        const double start = word.start + span * double(before) / double(total);
        const double end = i + 1 == texts.size() ? word.end : word.start + span * double(after) / double(total);
        pieces << TranscribedWord(texts.at(i), start, end);
        before = after;
    }
    return pieces;
}

/// Each caption at least `shortestCaption` long where the next one's start allows, and none running into
/// the next. Start times never change.
QList<Caption> enforceTiming(QList<Caption> captions)
{
    for (qsizetype i = 0; i < captions.size(); ++i) {
        Caption &caption = captions[i];
        if (caption.duration() < shortestCaption) {
            double end = caption.start + shortestCaption;
            if (i + 1 < captions.size())
                end = std::min(end, captions.at(i + 1).start);
            caption.end = end;
        }
        if (i > 0 && captions.at(i - 1).end > caption.start)
            captions[i - 1].end = caption.start;
    }
    return captions;
}

} // namespace

qsizetype characterCount(const QString &text)
{
    return characterEnds(text).size();
}

std::optional<QStringList> wrap(const QStringList &words)
{
    const QString oneLine = words.join(QLatin1Char(' '));
    if (characterCount(oneLine) <= lineWidth)
        return QStringList{oneLine};
    if (words.size() < 2)
        return std::nullopt;

    std::optional<QStringList> best;
    double bestScore = 0;
    for (qsizetype k = 1; k < words.size(); ++k) {
        const QString first = words.first(k).join(QLatin1Char(' '));
        const QString second = words.sliced(k).join(QLatin1Char(' '));
        const qsizetype firstLength = characterCount(first);
        const qsizetype secondLength = characterCount(second);
        if (firstLength > lineWidth || secondLength > lineWidth)
            continue;
        double score = std::abs(double(firstLength - secondLength));
        const QString &lastWord = words.at(k - 1);
        if (endsSentence(lastWord))
            score += sentenceBonus;
        else if (endsClause(lastWord))
            score += clauseBonus;
        if (!best || score < bestScore) {
            best = QStringList{first, second};
            bestScore = score;
        }
    }
    return best;
}

QList<Caption> captions(const QList<TranscribedWord> &words)
{
    QList<TranscribedWord> kept;
    for (const TranscribedWord &word : words) {
        if (!isBlank(word.text))
            kept << fittingPieces(word);
    }

    QList<Caption> made;
    QList<TranscribedWord> group;
    QStringList groupTexts;
    const auto flush = [&] {
        if (group.isEmpty())
            return;
        if (const std::optional<QStringList> lines = wrap(groupTexts))
            made << Caption{QUuid::createUuid(), group.first().start, group.last().end, lines->join(QLatin1Char('\n'))};
        group.clear();
        groupTexts.clear();
    };

    for (qsizetype i = 0; i < kept.size(); ++i) {
        const TranscribedWord &word = kept.at(i);
        // A word that would break the caption's layout or run it past the longest time starts the next one.
        if (!group.isEmpty()
            && !(word.end - group.first().start <= longestCaption && wrap(groupTexts + QStringList{word.text})))
            flush();
        group << word;
        groupTexts << word.text;

        const double gap = i + 1 < kept.size() ? kept.at(i + 1).start - word.end
                                               : std::numeric_limits<double>::infinity();
        const double elapsed = word.end - group.first().start;
        if (endsSentence(word.text) || (gap >= pause && elapsed >= shortestPauseBreak)
            || (endsClause(word.text) && elapsed >= clauseBreak))
            flush();
    }
    flush();
    return enforceTiming(made);
}

} // namespace CaptionSegmenter
