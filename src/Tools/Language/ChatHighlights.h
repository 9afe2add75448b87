#pragma once

#include "Tools/Language/DocChunk.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// What to highlight on the PDF page shown beside a chat answer: the answer's source passages on that page,
/// and the one sentence among them that matches the answer best. Pure; any thread.
namespace ChatHighlights {

struct Highlight {
    QString text; ///< a whole source passage, or one sentence of one
    bool strong = false; ///< true only for the best-matching sentence

    friend bool operator==(const Highlight &, const Highlight &) = default;
};

/// One plain highlight per source passage on `page` (from 1), in source order, then the strongest sentence of
/// those passages for `answer`, when there is one, as a strong highlight. Empty when no source is on `page`.
QList<Highlight> highlights(const QString &answer, const QList<DocChunk> &sources, int page);

/// The first sentence of `passages` (in order) with the highest share of its content words in the answer
/// (citations removed), when that share is at least 0.6; sentences of fewer than three content words never
/// count.
std::optional<QString> strongestSentence(const QStringList &passages, const QString &answer);

/// The content words of `text`: lower-cased letter-and-number runs of three characters or more that are not
/// stop words, repetitions kept, in text order.
QStringList words(const QString &text);

} // namespace ChatHighlights
