#pragma once

#include "Tools/Language/RetrievedChunk.h"

#include <QList>
#include <QString>

class CancelToken;
class LanguageModel;

/// Answers a question about one PDF from the passages retrieved for it, with page citations such as [p.3].
namespace ChatPdfAnswerer {

/// The model's answer, the pages it cites that exist in the document, ascending, and the passages it was
/// given, best first.
struct Answer {
    QString text;
    QList<int> pages;
    QList<RetrievedChunk> excerpts;

    friend bool operator==(const Answer &, const Answer &) = default;
};

/// Asks the model in a new session, blocking the calling worker thread. An empty `context` gives the fixed
/// not-found sentence without a request. The passages go to the model best first, as many as its context
/// holds with the question (the best one's beginning when not even that one fits whole). `pageCount` is
/// the document's, for checking the cited pages.
/// Throws the mapped IntelligenceError of a failed request and Cancelled when `cancel` fires.
Answer answer(LanguageModel &model, const QString &question, const QList<RetrievedChunk> &context, int pageCount,
              const CancelToken &cancel);

/// The distinct pages cited in `text` ([p.3], [p. 3], [p 3], [p3], [P.12]) that lie between 1 and
/// `pageCount`, ascending. The model's citations are untrusted: pages outside the document are dropped.
QList<int> citedPages(const QString &text, int pageCount);

} // namespace ChatPdfAnswerer
