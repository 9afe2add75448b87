#pragma once

#include <QString>
#include <QStringList>

/// User-perceived characters (grapheme clusters) and sentences of a text, found with ICU's boundary rules.
/// Pure; any thread.
namespace TextBoundaries {

/// The number of grapheme clusters in `text`.
int graphemeCount(const QString &text);

/// The index (in UTF-16 code units) just after the first `count` grapheme clusters of `text`; `text.size()`
/// when it has no more than `count`.
qsizetype graphemeOffset(const QString &text, int count);

/// The sentences of `text` as ICU's sentence rules for `locale` (a BCP 47 tag; empty: the root rules) find
/// them, untrimmed and in order; together they are the whole text.
QStringList sentences(const QString &text, const QString &locale = {});

} // namespace TextBoundaries
