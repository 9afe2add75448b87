/*
 * Turns a text into one Markdown summary by map and reduce: summarize cuts the trimmed text with
 * chunksFor, has run answer each chunk as a section, and condenses the joined answers until one
 * last request can cover them. Both chunksFor and run build their prompts with promptFor, so the
 * prompts measured are worded like the prompts sent. Nothing is kept between calls; the model, the
 * cancel token and the status handler are all passed in.
 */
#include "Tools/Language/Summarizer.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Language/LanguageModel.h"
#include "Tools/Language/ContextFit.h"
#include "Tools/Language/IntelligenceError.h"
#include "Tools/Language/TextChunker.h"

namespace {

constexpr int kChunkCharacters = 6000;
// Bounds the condensing loop, since nothing forces a model's answers to be shorter than the text
// they cover.
constexpr int kMaxCondensingPasses = 5;

const QString kInstructions = QStringLiteral(
    "You summarize documents faithfully and concisely. Use only information found in the text. Never invent "
    "facts, names, numbers or quotes. Write clean Markdown.");

QString promptFor(const QString &text, SummaryLength length, bool isSection)
{
    const QString opener = isSection ? QStringLiteral("Summarize this section of a longer document")
                                     : QStringLiteral("Write a clear summary of the following");
    return opener + QLatin1Char(' ') + SummaryLengths::promptHint(length)
           + QStringLiteral(". Stay faithful to the source.\n\n") + text;
}

// Opens a new session for the request, so earlier sections take up none of its context. Creating
// the session is inside the try as well, so its errors are mapped like those of the answer.
QString run(LanguageModel &model, const QString &text, SummaryLength length, bool isSection, const CancelToken &cancel)
{
    try {
        return model.makeSession(kInstructions)->respond(promptFor(text, length, isSection), cancel).trimmed();
    } catch (...) {
        IntelligenceError::rethrowMapped();
    }
}

/// The text's chunks of at most 6000 characters, made smaller where the model's tokens ask for it: every
/// chunk fits one request both as a section and as the final pass of the chosen length, so whether a text
/// takes one request or several, each of them fits the context.
QStringList chunksFor(LanguageModel &model, const QString &text, SummaryLength length)
{
    try {
        const std::unique_ptr<LanguageSession> probe = model.makeSession(kInstructions);
        const int limit = ContextFit::characterLimit(kChunkCharacters, [&](int characters) {
            std::optional<PromptFit> worst;
            const QStringList chunks = TextChunker::chunks(text, characters);
            // A text of one chunk is sent whole, as it is, blank lines and all.
            for (const QString &chunk : chunks.size() == 1 ? QStringList{text} : chunks) {
                // A chunk is measured in both roles, because whether it becomes a section or the
                // whole of the final request depends on the limit still being sought.
                worst = ContextFit::worse(worst, probe->measure(promptFor(chunk, SummaryLength::standard, true)));
                worst = ContextFit::worse(worst, probe->measure(promptFor(chunk, length, false)));
            }
            return worst;
        });
        return TextChunker::chunks(text, limit);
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

    const QStringList chunks = chunksFor(model, trimmed, length);
    // The single request gets the trimmed text and not chunks[0], which keeps the original spacing
    // between paragraphs and matches what chunksFor measured.
    if (chunks.size() < 2) {
        report(onStatus, QStringLiteral("Summarizing…"));
        return run(model, trimmed, length, false, cancel);
    }

    QStringList sections;
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        cancel.throwIfCancelled();
        report(onStatus, QStringLiteral("Summarizing section %1 of %2…").arg(i + 1).arg(chunks.size()));
        // Sections are written at standard length whatever the caller chose; the chosen length
        // shapes only the final request.
        sections.append(run(model, chunks[i], SummaryLength::standard, true, cancel));
    }
    QString joined = sections.join(QStringLiteral("\n\n"));

    for (int pass = 0; pass < kMaxCondensingPasses; ++pass) {
        // Answers joined to 15,000 characters make at least three parts at the 6000 limit; the
        // three shorter answers are then joined and checked again.
        const QStringList parts = chunksFor(model, joined, length);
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
