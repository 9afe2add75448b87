/*
 * Turns a transcript into Markdown meeting notes with the language model. `generate()` measures
 * the text against the notes request, condenses it through the summarizer if it is too long, then
 * sends one structured request and hands the parsed record to `markdown()`. Failures inside that
 * sequence pass through `IntelligenceError`, so callers see tool errors or a cancellation.
 */
#include "Tools/Language/MeetingNotesGenerator.h"

#include "Engine/ToolError.h"
#include "Platform/Language/LanguageModel.h"
#include "Platform/Language/TextBoundaries.h"
#include "Tools/Language/IntelligenceError.h"
#include "Tools/Language/Summarizer.h"

namespace {

constexpr int kMaxTranscriptCharacters = 6000;

const QString kInstructions = QStringLiteral(
    "You write clear, faithful meeting notes from a transcript. Use only what is in the transcript. Never invent "
    "decisions, owners, tasks or questions. If a section has nothing, leave it empty.");

void report(const LanguageStatusHandler &onStatus, const QString &text)
{
    if (onStatus)
        onStatus(text);
}

QString promptFor(const QString &transcript)
{
    return QStringLiteral("Here is a meeting transcript. Produce structured notes.\n\n") + transcript;
}

/// Longer than 6000 characters, or too long for the notes request of the loaded model.
bool isTooLong(const LanguageSession &notes, const QString &text)
{
    // The fixed limit comes first, so a text over it is never measured against the model.
    if (TextBoundaries::graphemeCount(text) > kMaxTranscriptCharacters)
        return true;
    const std::optional<PromptFit> fit = notes.measureStructured(promptFor(text), GeneratedMeetingNotes::schema());
    // When the session cannot give a measurement, the text counts as fitting and the character
    // limit alone decides.
    return fit && !fit->fits();
}

QString list(const QStringList &lines)
{
    // Both branches end with a newline, because the headings in `markdown()` begin with only one
    // of their own to make the blank line.
    if (lines.isEmpty())
        return QStringLiteral("_None noted._\n");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QStringList bullets(const QStringList &entries)
{
    QStringList lines;
    for (const QString &entry : entries)
        lines.append(QStringLiteral("- ") + entry.trimmed());
    return lines;
}

} // namespace

QString MeetingNotesGenerator::markdown(const GeneratedMeetingNotes &notes)
{
    QStringList actionItems;
    for (const GeneratedActionItem &item : notes.actionItems) {
        const QString owner = item.owner.trimmed();
        // Both texts go into a single `arg` call, which fills the places in one pass: a "%2"
        // inside the owner's name stays literal instead of being replaced by the task.
        actionItems.append(owner.isEmpty() ? QStringLiteral("- ") + item.task.trimmed()
                                           : QStringLiteral("- **%1** — %2").arg(owner, item.task.trimmed()));
    }
    return QStringLiteral("# Meeting notes\n\n## Summary\n") + notes.summary.trimmed() + QLatin1Char('\n')
           + QStringLiteral("\n## Decisions\n") + list(bullets(notes.decisions))
           + QStringLiteral("\n## Action items\n") + list(actionItems)
           + QStringLiteral("\n## Open questions\n") + list(bullets(notes.openQuestions));
}

QString MeetingNotesGenerator::generate(LanguageModel &model, const QString &transcript, const CancelToken &cancel,
                                        const LanguageStatusHandler &onStatus)
{
    QString text = transcript.trimmed();
    // Checked before a session is made, so a blank transcript costs no model work.
    if (text.isEmpty())
        throw ToolError(QStringLiteral("Pellovane couldn't find any speech to take notes from."));

    try {
        // Made inside the `try` so that a failure to open the session is mapped too. The same
        // session measures the text and later answers.
        const std::unique_ptr<LanguageSession> notes = model.makeSession(kInstructions);
        if (isTooLong(*notes, text)) {
            report(onStatus, QStringLiteral("Condensing the transcript…"));
            text = Summarizer::summarize(model, text, SummaryLength::detailed, cancel);
            // The second pass shortens the detailed summary, not the original transcript. There
            // are at most two passes, so condensing cannot loop.
            if (isTooLong(*notes, text))
                text = Summarizer::summarize(model, text, SummaryLength::standard, cancel);
        }

        report(onStatus, QStringLiteral("Writing the notes…"));
        const QJsonObject record = notes->respondStructured(promptFor(text), GeneratedMeetingNotes::schema(), cancel);
        return markdown(GeneratedMeetingNotes::fromJson(record));
    } catch (...) {
        // Never returns, which is why the function needs no `return` after the handler.
        // `Cancelled` comes through unchanged.
        IntelligenceError::rethrowMapped();
    }
}
