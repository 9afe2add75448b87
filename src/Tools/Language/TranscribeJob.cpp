/*
 * Runs one transcription from recording to saved file: run makes a transcriber, turns its words
 * into captions, renders them in the chosen format and writes the result into the staging folder.
 * The phases reported along the way are mapped to a single progress value, and cancelling or
 * finding no captions ends the job before the file is written.
 */
#include "Tools/Language/TranscribeJob.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/OutputFile.h"
#include "Tools/Language/TranscriptWriter.h"
#include "Tools/Speech/CaptionSegmenter.h"
#include "Tools/Speech/SubtitleWriter.h"
#include "Tools/Speech/TranscriberFactory.h"

#include <QDir>

#include <algorithm>
#include <stdexcept>

namespace {

QString render(const QList<Caption> &captions, TranscribeFormat format)
{
    switch (format) {
    case TranscribeFormat::text:
        return TranscriptWriter::plainText(captions);
    case TranscribeFormat::srt:
        return SubtitleWriter::srt(captions);
    case TranscribeFormat::vtt:
        return SubtitleWriter::vtt(captions);
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new format is not handled.
    return {};
}

/// `text` as UTF-8 without a byte-order mark; the file appears whole or not at all.
void writeTranscript(const QString &text, const QString &path)
{
    try {
        OutputFile::writeFile(path, text.toUtf8(), OutputFile::Existing::replace);
    } catch (const Error &failure) {
        throw ToolError(QStringLiteral("Couldn't write the transcript."), failure);
    }
}

} // namespace

TranscribeJob::TranscribeJob(FileItem source, TranscribeOptions options, TranscriberMaker makeTranscriber, QUuid id)
    : BasicJob(std::move(source), JobClass::heavy, id), m_options(std::move(options)),
      m_makeTranscriber(makeTranscriber ? std::move(makeTranscriber) : TranscriberMaker(&TranscriberFactory::make))
{
}

QString TranscribeJob::outputName(const FileItem &source, TranscribeFormat format)
{
    return JobFiles::stem(source) + QLatin1Char('.') + TranscribeFormats::fileExtension(format);
}

// Preparing at one half gives 0.05 and transcribing at one half gives 0.1 + 0.44 = 0.54. A
// finished transcription stands at 0.98, which leaves the last step to the written file.
double TranscribeJob::progress(const TranscriptionPhase &phase)
{
    switch (phase.kind) {
    case TranscriptionPhase::Kind::preparing:
        return phase.fraction ? std::min(0.1 * *phase.fraction, 0.1) : 0.0;
    case TranscriptionPhase::Kind::transcribing:
        return 0.1 + 0.88 * phase.fraction.value_or(0.0);
    }
    return 0.0;
}

JobOutput TranscribeJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                             const CancelToken &cancel) const
{
    const std::unique_ptr<Transcriber> transcriber = m_makeTranscriber();
    // A maker that returns null is a programming error, hence logic_error and not a ToolError with
    // a message for the user.
    if (!transcriber)
        throw std::logic_error("the transcribe job was given no speech engine");
    const TranscriptionResult result =
        transcriber->transcribe(source().url.toLocalFile(), m_options.language, cancel,
                                [&progress](const TranscriptionPhase &phase) {
                                    // The class name is needed because the callback parameter
                                    // hides the static method of the same name. The callback is
                                    // captured by reference, so the transcriber may call this
                                    // lambda only while run is active.
                                    if (progress)
                                        progress(TranscribeJob::progress(phase));
                                });
    // Catches a cancel that fired too late for the transcriber to notice, before any file is
    // written.
    cancel.throwIfCancelled();

    const QList<Caption> captions = CaptionSegmenter::captions(result.words);
    if (captions.isEmpty())
        throw ToolError(QStringLiteral("Pellovane didn't find any speech in this file."));

    const QString path = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source(), m_options.format));
    writeTranscript(render(captions, m_options.format), path);
    if (progress)
        progress(1.0);
    return JobFiles::outputOf(path);
}
