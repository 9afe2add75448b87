/*
 * Reduces a file to plain text by one of two routes. Documents and PDFs are parsed and returned at
 * once; video and audio fall out of the switch to be transcribed, and keep their word list beside
 * the text. Progress goes through `report` on both routes.
 */
#include "Tools/Language/SourceText.h"

#include "Engine/ToolError.h"
#include "Model/FileItem.h"
#include "Tools/Language/DocumentTranslator.h"
#include "Tools/Speech/Transcriber.h"
#include "Tools/Speech/TranscriberFactory.h"

#include <QStringList>

namespace {

// Lets a caller pass an empty handler when it wants no progress.
void report(const LanguageStatusHandler &onStatus, const QString &text)
{
    if (onStatus)
        onStatus(text);
}

} // namespace

SourceText::Extracted SourceText::extract(const FileItem &file, const CancelToken &cancel,
                                          const LanguageStatusHandler &onStatus, const TranscriberMaker &makeTranscriber)
{
    const QString name = file.displayName();
    switch (file.kind) {
    case FileKind::image:
        throw ToolError(QStringLiteral("This tool works on documents and recordings, not images."));
    case FileKind::pdf:
    case FileKind::document: {
        report(onStatus, QStringLiteral("Reading %1…").arg(name));
        return {DocumentTranslator::parse(file.url.toLocalFile()).segments.join(QStringLiteral("\n\n")), {}};
    }
    case FileKind::video:
    case FileKind::audio:
        break;
    }

    const QString transcribing = QStringLiteral("Transcribing %1…").arg(name);
    report(onStatus, transcribing);
    // An empty `makeTranscriber`, the default argument, selects the factory's transcriber.
    const std::unique_ptr<Transcriber> transcriber = makeTranscriber ? makeTranscriber() : TranscriberFactory::make();
    const TranscriptionLanguage automatic{QStringLiteral("auto"), QStringLiteral("Auto-detect"), std::nullopt};
    const TranscriptionResult result =
        transcriber->transcribe(file.url.toLocalFile(), automatic, cancel, [&](const TranscriptionPhase &phase) {
            // Any phase other than preparing puts the "Transcribing" message back, so the status
            // returns to it once the engine is ready.
            report(onStatus, phase.kind == TranscriptionPhase::Kind::preparing
                                 ? QStringLiteral("Getting the transcriber ready…")
                                 : transcribing);
        });
    QStringList texts;
    for (const TranscribedWord &word : result.words)
        texts.append(word.text);
    const QString text = texts.join(QLatin1Char(' '));
    // Tested on the joined text, so a result with only blank words is refused just like one with
    // no words.
    if (text.trimmed().isEmpty())
        throw ToolError(QStringLiteral("Pellovane couldn't find any speech in this recording."));
    return {text, result.words};
}
