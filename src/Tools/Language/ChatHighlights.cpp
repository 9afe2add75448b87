/*
 * Picks what to highlight on a page for a chat answer: the text of each source on that page, plus
 * the one sentence that best matches the answer. Sentences are scored by the share of their words,
 * stop words aside, that also occur in the answer. The answer and the sentences go through the
 * same word filter, so the two sides are comparable.
 */
#include "Tools/Language/ChatHighlights.h"

#include "Platform/Language/TextBoundaries.h"
#include "Tools/Language/ChatCitations.h"
#include "Tools/Language/KeywordTokens.h"

#include <QSet>

#include <algorithm>

namespace {

const QSet<QString> &stopWords()
{
    static const QSet<QString> words{
        QStringLiteral("the"),  QStringLiteral("and"),  QStringLiteral("for"), QStringLiteral("with"),
        QStringLiteral("that"), QStringLiteral("this"), QStringLiteral("are"), QStringLiteral("was"),
        QStringLiteral("any"),  QStringLiteral("you"),  QStringLiteral("your"), QStringLiteral("can"),
        QStringLiteral("not"),  QStringLiteral("but"),  QStringLiteral("its"), QStringLiteral("has"),
        QStringLiteral("have"), QStringLiteral("from")};
    return words;
}

} // namespace

QStringList ChatHighlights::words(const QString &text)
{
    QStringList result;
    for (const QString &word : KeywordTokens::words(text)) {
        if (!stopWords().contains(word))
            result.append(word);
    }
    return result;
}

std::optional<QString> ChatHighlights::strongestSentence(const QStringList &passages, const QString &answer)
{
    // Citations go first so that their page marks can't count as words of the answer.
    const QStringList answerList = words(ChatCitations::stripped(answer));
    const QSet<QString> answerWords(answerList.cbegin(), answerList.cend());
    if (answerWords.isEmpty())
        return std::nullopt;

    // Shares are compared as fractions (matched / total) by cross-multiplying, so 3 of 5 is exactly 0.6.
    QString best;
    qsizetype bestMatched = 0;
    // Starting at 0 of 1 makes the first share zero, so any sentence with a match beats it.
    qsizetype bestTotal = 1;
    for (const QString &passage : passages) {
        for (const QString &raw : TextBoundaries::sentences(passage)) {
            const QString sentence = raw.trimmed();
            const QStringList sentenceWords = words(sentence);
            const qsizetype total = sentenceWords.size();
            // Very short sentences would score too easily: a single matching word out of one would
            // be a full share.
            if (total < 3)
                continue;
            const qsizetype matched = std::count_if(sentenceWords.cbegin(), sentenceWords.cend(),
                                                    [&](const QString &word) { return answerWords.contains(word); });
            // With 3 of 4 as the best so far, 4 of 5 wins because 4 × 4 is more than 3 × 5. On a
            // tie the earlier sentence stays.
            if (matched * bestTotal > bestMatched * total) {
                best = sentence;
                bestMatched = matched;
                bestTotal = total;
            }
        }
    }
    // The best share must reach 0.6: 3 of 5 passes (15 against 15), 4 of 7 doesn't (20 against
    // 21).
    if (bestMatched == 0 || bestMatched * 5 < bestTotal * 3)
        return std::nullopt;
    return best;
}

QList<ChatHighlights::Highlight> ChatHighlights::highlights(const QString &answer, const QList<DocChunk> &sources,
                                                            int page)
{
    QStringList onPage;
    for (const DocChunk &source : sources) {
        if (source.page == page)
            onPage.append(source.text);
    }
    QList<Highlight> result;
    for (const QString &text : onPage)
        result.append({text, false});
    if (!onPage.isEmpty()) {
        // The sentence comes after the passages and is marked true; when none is strong enough,
        // the passages are still returned.
        if (const std::optional<QString> sentence = strongestSentence(onPage, answer))
            result.append({*sentence, true});
    }
    return result;
}
