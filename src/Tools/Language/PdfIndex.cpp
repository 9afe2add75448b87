/*
 * Text is gathered once, in the constructor, and afterwards only ranked. Each page's text goes
 * through `chunk`, and the pieces are kept with their page numbers. `retrieve` then scores each
 * piece by the words it has in common with the question. Question and pieces are cut into words by
 * the same `KeywordTokens::words`, so the two sides stay comparable.
 */
#include "Tools/Language/PdfIndex.h"

#include "Engine/ToolError.h"
#include "Platform/Core/Logging.h"
#include "Platform/Pdf/PdfDocument.h"
#include "Tools/Language/DocumentTranslator.h"
#include "Tools/Language/KeywordTokens.h"
#include "Tools/PDF/Shared/PdfJobFrame.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// A set rather than the word list, so that a word repeated in a question or a piece counts once.
QSet<QString> tokenSet(const QString &text)
{
    const QStringList words = KeywordTokens::words(text);
    return QSet<QString>(words.cbegin(), words.cend());
}

} // namespace

PdfIndex::PdfIndex(const QString &path)
{
    PdfDocument document = PdfJobFrame::openSource(QUrl::fromLocalFile(path), std::nullopt, PdfApostrophe::straight);
    m_pageCount = document.pageCount();
    for (int index = 0; index < m_pageCount; ++index) {
        QString text;
        try {
            text = document.pageText(index);
        } catch (const PdfError &error) {
            // A page whose text cannot be read adds nothing; the other pages are still indexed.
            qCWarning(lcPdf).noquote() << "Skipping the text of a page:" << error.what();
        }
        // After a failed read `text` is still empty, so `chunk` returns no pieces and the loop
        // adds nothing. Page numbers are stored from 1: index 0 becomes page 1.
        for (const QString &piece : chunk(text, kMaxChunkCharacters))
            m_chunks.append({piece, index + 1});
    }
    if (m_chunks.isEmpty())
        throw ToolError(QStringLiteral("This PDF has no readable text — it may be a scan. Make it searchable first."));
}

QStringList PdfIndex::chunk(const QString &text, int maxChars)
{
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The whole page becomes one run of text: chunks never span pages but may span the page's paragraphs.
    QStringList lines;
    for (const QString &line : normalized.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        qsizetype start = 0;
        qsizetype end = line.size();
        const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
        while (start < end && blank(line.at(start)))
            ++start;
        while (end > start && blank(line.at(end - 1)))
            --end;
        if (end > start)
            lines.append(line.mid(start, end - start));
    }
    const QString joined = lines.join(QLatin1Char(' '));
    if (joined.isEmpty())
        return {};
    return DocumentTranslator::splitLong(joined, maxChars);
}

QList<RetrievedChunk> PdfIndex::retrieve(const QString &question, int k) const
{
    const QSet<QString> asked = tokenSet(question);
    if (asked.isEmpty() || k <= 0)
        return {};
    QList<RetrievedChunk> scored;
    for (const DocChunk &chunk : m_chunks) {
        const QSet<QString> words = tokenSet(chunk.text);
        // With {total, tax, amount} asked, a piece containing "total" and "tax" scores 2, however
        // often it repeats them.
        const auto shared = std::count_if(asked.cbegin(), asked.cend(),
                                          [&words](const QString &word) { return words.contains(word); });
        if (shared > 0)
            scored.append({chunk.text, chunk.page, static_cast<double>(shared)});
    }
    // The sort has to be stable: `scored` was filled in document order, and that order breaks
    // ties.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const RetrievedChunk &a, const RetrievedChunk &b) { return a.score > b.score; });
    // Guarded because `resize` would pad a shorter result with default entries up to `k`.
    if (scored.size() > k)
        scored.resize(k);
    return scored;
}
