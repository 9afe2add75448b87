/*
 * Plans how a document's segments are spread over translation requests and puts the answers back
 * together. First plan finds a character limit whose batches measure well and packs the segments
 * with it; the caller then has each batch's texts translated and hands the answers to assemble.
 * Each piece carries the index of its segment, which is how split segments find their way back.
 */
#include "Tools/Language/TranslationBatches.h"

#include "Platform/Language/TextBoundaries.h"
#include "Tools/Language/ContextFit.h"
#include "Tools/Language/DocumentTranslator.h"

namespace {

// The longest paragraph a document is read in; a batch of texts this long is the most one request carries.
constexpr int kTextCharacters = 600;

QList<TranslationBatches::Batch> pack(const QStringList &segments, int maxTexts, int limit)
{
    QList<TranslationBatches::Batch> batches;
    TranslationBatches::Batch current;
    int characters = 0;
    for (qsizetype segment = 0; segment < segments.size(); ++segment) {
        if (segments.at(segment).trimmed().isEmpty())
            continue; // nothing to translate: the segment is its own translation
        for (const QString &piece : DocumentTranslator::splitLong(segments.at(segment), limit)) {
            const int length = TextBoundaries::graphemeCount(piece);
            // A batch closes when it is full by count or by length. With a limit of 1000, pieces
            // of 600 and 300 share a batch, and a following 200 would make 1100 and opens the
            // next. The check for an empty batch lets a first piece in whatever its length and
            // keeps empty batches out of the plan.
            if (!current.isEmpty() && (current.size() >= maxTexts || characters + length > limit)) {
                batches.append(current);
                current.clear();
                characters = 0;
            }
            current.append({segment, piece});
            characters += length;
        }
    }
    if (!current.isEmpty())
        batches.append(current);
    return batches;
}

} // namespace

QList<TranslationBatches::Batch> TranslationBatches::plan(const QStringList &segments, int maxTexts,
                                                          const Measure &measure)
{
    // With maxTexts of 4 the search is given 4 × 600 = 2400 characters. Each candidate limit is
    // tried by really packing the segments, so the measured batches are the ones that limit would
    // produce.
    const int limit = ContextFit::characterLimit(maxTexts * kTextCharacters, [&](int characters) {
        std::optional<PromptFit> worst;
        for (const Batch &batch : pack(segments, maxTexts, characters))
            worst = ContextFit::worse(worst, measure(texts(batch)));
        return worst;
    });
    return pack(segments, maxTexts, limit);
}

QStringList TranslationBatches::texts(const Batch &batch)
{
    QStringList result;
    result.reserve(batch.size());
    for (const Piece &piece : batch)
        result.append(piece.text);
    return result;
}

// Expects the answers in the order of the batches, and within a batch in the order of its texts,
// since they are matched by position alone.
QStringList TranslationBatches::assemble(const QStringList &segments, const QList<Batch> &batches,
                                         const QList<QStringList> &translated)
{
    QList<QStringList> parts(segments.size());
    for (qsizetype b = 0; b < batches.size() && b < translated.size(); ++b) {
        const Batch &batch = batches.at(b);
        for (qsizetype i = 0; i < batch.size() && i < translated.at(b).size(); ++i)
            parts[batch.at(i).segment].append(translated.at(b).at(i));
    }
    QStringList result;
    result.reserve(segments.size());
    // The pieces of a split segment are rejoined with one space, even when they were in different
    // batches. A segment with no pieces, such as a blank one, returns as it was, so the result has
    // one entry per segment.
    for (qsizetype segment = 0; segment < segments.size(); ++segment)
        result.append(parts.at(segment).isEmpty() ? segments.at(segment) : parts.at(segment).join(QLatin1Char(' ')));
    return result;
}
