#pragma once

#include <QList>
#include <QString>

#include <utility>

/// Finds a chat answer's passages in a page's text whatever the whitespace between their words: runs of
/// spaces, tabs, line breaks and no-break spaces count as one space, and composed and decomposed forms of a
/// letter match. Letter case and accents still count. Pure; any thread.
namespace PageTextLocator {

/// A found passage: where it starts in the page text before normalizing, and how many UTF-16 units it spans
/// there (any whitespace it crossed included).
struct Range {
    qsizetype location = 0;
    qsizetype length = 0;

    friend bool operator==(const Range &, const Range &) = default;
};

/// `text` with leading and trailing whitespace dropped and every inner run of it written as one space, and
/// for each unit of the result the index of the input unit it came from (a run: its last unit).
std::pair<QString, QList<qsizetype>> normalize(const QString &text);

/// Every occurrence of `passage` in `pageText`, in order and never overlapping; none for an empty passage.
QList<Range> ranges(const QString &passage, const QString &pageText);

} // namespace PageTextLocator
