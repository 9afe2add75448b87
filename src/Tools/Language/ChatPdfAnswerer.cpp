#include "Tools/Language/ChatPdfAnswerer.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Language/LanguageModel.h"
#include "Tools/Language/ChatCitations.h"
#include "Tools/Language/IntelligenceError.h"

#include <QStringList>

#include <set>

namespace {

const QString kInstructions = QStringLiteral(
    "You answer questions about one document using ONLY the excerpts provided. Cite the page for each fact you "
    "use, in the form [p.3]. If the answer is not in the excerpts, say you couldn't find it in the document. Be "
    "concise and never invent details.");

} // namespace

QList<int> ChatPdfAnswerer::citedPages(const QString &text, int pageCount)
{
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
        return {QStringLiteral("I couldn't find anything about that in this document."), {}};

    QStringList excerpts;
    for (const RetrievedChunk &chunk : context)
        excerpts.append(QStringLiteral("[p.%1] ").arg(chunk.page) + chunk.text);
    const QString prompt = QStringLiteral("Excerpts:\n\n") + excerpts.join(QStringLiteral("\n\n"))
                           + QStringLiteral("\n\nQuestion: ") + question;
    QString text;
    try {
        text = model.makeSession(kInstructions)->respond(prompt, cancel).trimmed();
    } catch (...) {
        IntelligenceError::rethrowMapped();
    }
    return {text, citedPages(text, pageCount)};
}
