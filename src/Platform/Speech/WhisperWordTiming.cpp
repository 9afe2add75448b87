#include "Platform/Speech/WhisperWordTiming.h"

#include "Platform/Core/Logging.h"

#include <QTextBoundaryFinder>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ubrk.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace WhisperWordTiming {
namespace {

bool isWrittenWithoutSpaces(char32_t codePoint)
{
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(UChar32(codePoint), &status)) {
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_KATAKANA_OR_HIRAGANA:
    case USCRIPT_THAI:
    case USCRIPT_LAO:
    case USCRIPT_KHMER:
    case USCRIPT_MYANMAR:
        return U_SUCCESS(status);
    default:
        return false;
    }
}

bool needsWordBreaking(const QString &piece)
{
    const QList<uint> codePoints = piece.toUcs4();
    return std::any_of(codePoints.begin(), codePoints.end(),
                       [](uint codePoint) { return isWrittenWithoutSpaces(char32_t(codePoint)); });
}

/// Splits a piece at ICU's dictionary-based word boundaries, keeping punctuation with its word. Falls back
/// to the whole piece when ICU cannot make a word iterator.
QStringList breakIntoWords(const QString &piece)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !iterator) {
        qCWarning(lcHelpers) << "word boundaries unavailable:" << u_errorName(status);
        return {piece};
    }
    // The iterator reads the QString's own UTF-16 buffer; `piece` outlives it.
    const icu::UnicodeString text(false, reinterpret_cast<const UChar *>(piece.utf16()), int32_t(piece.size()));
    iterator->setText(text);

    QStringList words;
    QString leading; // punctuation before the piece's first word
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; start = end, end = iterator->next()) {
        const QString segment = piece.mid(start, end - start);
        const bool isWord = iterator->getRuleStatus() >= UBRK_WORD_NONE_LIMIT;
        if (isWord) {
            words << leading + segment;
            leading.clear();
        } else if (words.isEmpty()) {
            leading += segment;
        } else {
            words.last() += segment;
        }
    }
    if (!leading.isEmpty())
        words << leading; // a piece of punctuation only
    return words;
}

qsizetype graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace

QStringList words(const QString &text)
{
    QStringList result;
    for (const QString &piece : text.trimmed().split(u' ', Qt::SkipEmptyParts)) {
        if (needsWordBreaking(piece))
            result << breakIntoWords(piece);
        else
            result << piece;
    }
    return result;
}

QList<TimedWord> interpolate(const QString &text, double start, double end)
{
    const QStringList pieces = words(text);
    QList<qsizetype> lengths;
    qsizetype total = 0;
    for (const QString &piece : pieces) {
        lengths << graphemeCount(piece);
        total += lengths.last();
    }
    if (total <= 0)
        total = 1;
    // A segment that ends before it starts is taken as an instant, so no word ends before it begins.
    const double last = std::max(end, start);
    const double span = last - start;

    QList<TimedWord> timed;
    double cursor = start;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const double wordEnd = std::min(cursor + double(lengths[i]) * span / double(total), last);
        timed.append({pieces[i], cursor, wordEnd});
        cursor = wordEnd;
    }
    return timed;
}

} // namespace WhisperWordTiming
