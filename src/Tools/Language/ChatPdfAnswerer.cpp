/*
 * Turns a question and ranked passages into a model answer with checked page numbers. The passages
 * are first trimmed to what the session's context can hold, measured with the same prompt layout
 * that is later sent; the reply is then scanned for page citations. Instructions, excerpt labels
 * and citation scanning share one notation, so a change to it has to be made in all three. The
 * trimmed excerpts, not the full retrieval result, are returned with the answer.
 */
#include "Tools/Language/ChatPdfAnswerer.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Language/LanguageLogging.h"
#include "Platform/Language/LanguageModel.h"
#include "Platform/Language/TextBoundaries.h"
#include "Tools/Language/ChatCitations.h"
#include "Tools/Language/ContextFit.h"
#include "Tools/Language/IntelligenceError.h"

#include <QStringList>

#include <set>

namespace {

const QString kInstructions = QStringLiteral(
    "You answer questions about one document using ONLY the excerpts provided. Cite the page for each fact you "
    "use, in the form [p.3]. If the answer is not in the excerpts, say you couldn't find it in the document. Be "
    "concise and never invent details.");

QString promptFor(const QString &question, const QList<RetrievedChunk> &excerpts)
{
    QStringList parts;
    // Each excerpt starts with its page in the form the instructions ask for, so the model can
    // copy it, as in "[p.3] text".
    for (const RetrievedChunk &chunk : excerpts)
        parts.append(QStringLiteral("[p.%1] ").arg(chunk.page) + chunk.text);
    return QStringLiteral("Excerpts:\n\n") + parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\nQuestion: ")
           + question;
}

/// The best passages whose characters add up to at most `characters`, in their order; when not even the
/// best one fits whole, its beginning.
QList<RetrievedChunk> within(const QList<RetrievedChunk> &context, int characters)
{
    QList<RetrievedChunk> kept;
    int used = 0;
    for (const RetrievedChunk &chunk : context) {
        const int length = TextBoundaries::graphemeCount(chunk.text);
        // Stops at the first passage that does not fit, even if a later one would: with 100
        // characters and passages of 60, 50 and 10, only the first is kept.
        if (used + length > characters) {
            if (kept.isEmpty())
                kept.append({ContextFit::leading(chunk.text, characters), chunk.page, chunk.score});
            break;
        }
        kept.append(chunk);
        used += length;
    }
    return kept;
}

/// As many of the passages, best first, as the loaded model's context holds with the question.
QList<RetrievedChunk> fitted(const LanguageSession &session, const QString &question,
                             const QList<RetrievedChunk> &context)
{
    int total = 0;
    for (const RetrievedChunk &chunk : context)
        total += TextBoundaries::graphemeCount(chunk.text);
    // Starts from the full length, so when everything fits no passage is cut.
    const int limit = ContextFit::characterLimit(total, [&](int characters) {
        return session.measure(promptFor(question, within(context, characters)));
    });
    const QList<RetrievedChunk> excerpts = within(context, limit);
    if (limit < total)
        qCInfo(lcLanguage).noquote() << "Sent" << excerpts.size() << "of" << context.size()
                                     << "passages, cut to" << limit << "of" << total
                                     << "characters, to fit the model's context";
    return excerpts;
}

} // namespace

QList<int> ChatPdfAnswerer::citedPages(const QString &text, int pageCount)
{
    // The set both removes repeats and sorts: with 10 pages, "[p.7] [p.3] [p.7] [p.40]" gives 3
    // and 7. A number too large for int fails toInt and is dropped.
    std::set<int> pages;
    QRegularExpressionMatchIterator matches = ChatCitations::pattern().globalMatch(text);
    while (matches.hasNext()) {
        bool ok = false;
        const int page = matches.next().captured(1).toInt(&ok);
        if (ok && page >= 1 && page <= pageCount)
            pages.insert(page);
    }
    return QList<int>(pages.cbegin(), pages.cend());
}

ChatPdfAnswerer::Answer ChatPdfAnswerer::answer(LanguageModel &model, const QString &question,
                                                const QList<RetrievedChunk> &context, int pageCount,
                                                const CancelToken &cancel)
{
    if (context.isEmpty())
        return {QStringLiteral("I couldn't find anything about that in this document."), {}, {}};

    QList<RetrievedChunk> excerpts;
    QString text;
    try {
        // Everything that talks to the model stays inside the try block, so failures in opening
        // the session, measuring and responding all go through the same mapping.
        const std::unique_ptr<LanguageSession> session = model.makeSession(kInstructions);
        excerpts = fitted(*session, question, context);
        text = session->respond(promptFor(question, excerpts), cancel).trimmed();
    } catch (...) {
        IntelligenceError::rethrowMapped();
    }
    return {text, citedPages(text, pageCount), excerpts};
}
