/*
 * Walks ICU break iterators over the UTF-16 units of a QString to count clusters, find a cluster's
 * end or cut sentences. The three functions share one helper, which makes the iterator and points
 * it at the text without copying. When ICU gives no iterator, they fall back to code units or to
 * the whole text as one sentence.
 */
#include "Platform/Language/TextBoundaries.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

using Maker = icu::BreakIterator *(*)(const icu::Locale &, UErrorCode &);

/// A break iterator over `text`, which it reads in place (the QString must outlive it). Null when ICU fails.
std::unique_ptr<icu::BreakIterator> iteratorOver(const QString &text, icu::UnicodeString &buffer, Maker make,
                                                 const QString &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where = locale.isEmpty() ? icu::Locale::getRoot() : icu::Locale(locale.toUtf8().constData());
    std::unique_ptr<icu::BreakIterator> iterator(make(where, status));
    if (U_FAILURE(status) || !iterator)
        return nullptr;
    buffer.setTo(false, reinterpret_cast<const UChar *>(text.utf16()), static_cast<int32_t>(text.size()));
    // The iterator keeps referring to `buffer`, so the caller owns it and declares it before the
    // iterator, which is then destroyed first.
    iterator->setText(buffer);
    return iterator;
}

} // namespace

int TextBoundaries::graphemeCount(const QString &text)
{
    icu::UnicodeString buffer;
    const auto iterator = iteratorOver(text, buffer, &icu::BreakIterator::createCharacterInstance, {});
    if (!iterator)
        return static_cast<int>(text.size());
    // For "e", U+0301, "x" the boundaries are 0, 2 and 3: `first` gives 0, two steps follow, and
    // the count is 2.
    int count = 0;
    iterator->first();
    while (iterator->next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

qsizetype TextBoundaries::graphemeOffset(const QString &text, int count)
{
    if (count <= 0)
        return 0;
    icu::UnicodeString buffer;
    const auto iterator = iteratorOver(text, buffer, &icu::BreakIterator::createCharacterInstance, {});
    // Counts each code unit as one cluster, in line with the fallback of `graphemeCount`.
    if (!iterator)
        return std::min<qsizetype>(count, text.size());
    iterator->first();
    int32_t position = 0;
    for (int i = 0; i < count; ++i) {
        const int32_t next = iterator->next();
        if (next == icu::BreakIterator::DONE)
            return text.size();
        position = next;
    }
    return position;
}

QStringList TextBoundaries::sentences(const QString &text, const QString &locale)
{
    icu::UnicodeString buffer;
    const auto iterator = iteratorOver(text, buffer, &icu::BreakIterator::createSentenceInstance, locale);
    if (!iterator)
        return text.isEmpty() ? QStringList() : QStringList{text};
    QStringList result;
    // "Hi. Go." has boundaries 0, 4 and 7, which gives "Hi. " and "Go."; empty text gives an empty
    // list.
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; start = end, end = iterator->next())
        result.append(text.mid(start, end - start));
    return result;
}
