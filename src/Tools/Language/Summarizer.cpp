#include "Tools/Language/Summarizer.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Language/LanguageModel.h"
#include "Tools/Language/IntelligenceError.h"
#include "Tools/Language/TextChunker.h"

namespace {

constexpr int kChunkCharacters = 6000;
constexpr int kMaxCondensingPasses = 5;

const QString kInstructions = QStringLiteral(
    "You summarize documents faithfully and concisely. Use only information found in the text. Never invent "
    "facts, names, numbers or quotes. Write clean Markdown.");

QString run(LanguageModel &model, const QString &text, SummaryLength length, bool isSection, const CancelToken &cancel)
{
    const QString opener = isSection ? QStringLiteral("Summarize this section of a longer document")
                                     : QStringLiteral("Write a clear summary of the following");
    const QString prompt = opener + QLatin1Char(' ') + SummaryLengths::promptHint(length)
                           + QStringLiteral(". Stay faithful to the source.\n\n") + text;
    try {
        return model.makeSession(kInstructions)->respond(prompt, cancel).trimmed();
    } catch (...) {
        IntelligenceError::rethrowMapped();
    }
}

void report(const LanguageStatusHandler &onStatus, const QString &text)
{
    if (onStatus)
        onStatus(text);
}

} // namespace

QString Summarizer::summarize(LanguageModel &model, const QString &text, SummaryLength length,
                              const CancelToken &cancel, const LanguageStatusHandler &onStatus)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw ToolError(QStringLiteral("There's no text to summarize."));

    const QStringList chunks = TextChunker::chunks(trimmed, kChunkCharacters);
    if (chunks.size() < 2) {
        report(onStatus, QStringLiteral("Summarizing…"));
        return run(model, trimmed, length, false, cancel);
    }

    QStringList sections;
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        cancel.throwIfCancelled();
        report(onStatus, QStringLiteral("Summarizing section %1 of %2…").arg(i + 1).arg(chunks.size()));
        sections.append(run(model, chunks[i], SummaryLength::standard, true, cancel));
    }
    QString joined = sections.join(QStringLiteral("\n\n"));

    for (int pass = 0; pass < kMaxCondensingPasses; ++pass) {
        const QStringList parts = TextChunker::chunks(joined, kChunkCharacters);
        if (parts.size() < 2)
            break;
        cancel.throwIfCancelled();
        report(onStatus, QStringLiteral("Putting it together…"));
        QStringList condensed;
        for (const QString &part : parts) {
            cancel.throwIfCancelled();
            condensed.append(run(model, part, SummaryLength::standard, true, cancel));
        }
        joined = condensed.join(QStringLiteral("\n\n"));
    }

    cancel.throwIfCancelled();
    report(onStatus, QStringLiteral("Putting it together…"));
    return run(model, joined, length, false, cancel);
}
