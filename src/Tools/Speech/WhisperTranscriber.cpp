/*
 * Turns a clip into timed words by running an external speech program on a temporary WAV. A call
 * first proves the program usable, then obtains a model, extracts the audio, runs the program and
 * reads the JSON written under the same file prefix. Each step needs the results of the one
 * before, so the order is fixed. Progress goes from preparing to transcribing, where extraction
 * fills the first tenth and the program the rest.
 */
#include "Tools/Speech/WhisperTranscriber.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Logging.h"
#include "Platform/Speech/WhisperProgram.h"
#include "Platform/Speech/WhisperTranscript.h"
#include "Platform/Speech/WhisperWordTiming.h"
#include "Tools/Speech/AudioExtractor.h"

#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <algorithm>

namespace {

QString notInstalled()
{
    return QStringLiteral("Pellovane's offline speech engine isn't installed yet.");
}

QString couldNotTranscribe()
{
    return QStringLiteral("Pellovane couldn't transcribe this clip.");
}

// A model fixed in the setup wins without the settings being opened. Otherwise they are read
// afresh, so a changed choice applies from the next transcription.
WhisperModelFile chosenModel(const std::optional<WhisperModelFile> &fixed)
{
    if (fixed)
        return *fixed;
    const QSettings settings(QStringLiteral("Pellovane"), QStringLiteral("Pellovane"));
    return modelFile(currentWhisperModel(settings));
}

} // namespace

WhisperTranscriber::WhisperTranscriber()
    : WhisperTranscriber(Setup{HelperPrograms(), WhisperModelManager(), std::nullopt})
{
}

WhisperTranscriber::WhisperTranscriber(Setup setup) : m_setup(std::move(setup)) {}

bool WhisperTranscriber::isAvailable(const HelperPrograms &programs)
{
    const std::optional<QString> program = programs.url(QString::fromLatin1(WhisperProgram::name));
    // The program is started only when it was found; the empty token means that this probe cannot
    // be cancelled.
    return program && WhisperProgram::acceptsOptions(*program, CancelToken::none());
}

QString WhisperTranscriber::languageArgument(const TranscriptionLanguage &language)
{
    if (!language.localeIdentifier)
        return QStringLiteral("auto");
    const QLocale::Language spoken = QLocale(*language.localeIdentifier).language();
    // QLocale falls back to the C locale for a name it cannot interpret, so an unrecognised
    // identifier ends in automatic detection too.
    if (spoken == QLocale::C || spoken == QLocale::AnyLanguage)
        return QStringLiteral("auto");
    return QLocale::languageToCode(spoken, QLocale::ISO639Part1);
}

std::optional<QString> WhisperTranscriber::languageLabel(const std::optional<QString> &code)
{
    if (!code || code->isEmpty())
        return std::nullopt;
    // An unknown code comes back as AnyLanguage, which must not be shown as if it were a language.
    const QLocale::Language spoken = QLocale::codeToLanguage(*code);
    if (spoken == QLocale::C || spoken == QLocale::AnyLanguage)
        return std::nullopt;
    return QLocale::languageToString(spoken);
}

TranscriptionResult WhisperTranscriber::transcribe(const QString &path, const TranscriptionLanguage &language,
                                                   const CancelToken &cancel,
                                                   const TranscriptionPhaseHandler &onPhase) const
{
    // The handler may be empty, and calling an empty std::function throws; every report therefore
    // goes through this test.
    const auto report = [&onPhase](const TranscriptionPhase &phase) {
        if (onPhase)
            onPhase(phase);
    };

    const std::optional<QString> program = m_setup.programs.url(QString::fromLatin1(WhisperProgram::name));
    if (!program)
        throw ToolError(notInstalled());
    // Checked before the model step, so an unsuitable program fails without a model download
    // first.
    if (!WhisperProgram::acceptsOptions(*program, cancel))
        throw ToolError(notInstalled(), QStringLiteral("%1 does not accept the options %2")
                                            .arg(*program, WhisperProgram::requiredOptions().join(QLatin1Char(' '))));
    report(TranscriptionPhase::preparing());

    const auto preparing = [&report](std::optional<double> fraction) {
        report(TranscriptionPhase::preparing(fraction));
    };
    const QString modelPath = m_setup.models.ensure(chosenModel(m_setup.model), preparing, cancel);
    cancel.throwIfCancelled();

    // Only this user can enter the folder; it goes, with the audio and the transcript, however the call ends.
    const QTemporaryDir work(QDir(QDir::tempPath()).filePath(QStringLiteral("pellovane-whisper-XXXXXX")));
    // QTemporaryDir does not throw when creation fails; without this test the paths below would
    // not lie in a private folder.
    if (!work.isValid())
        throw Error(QStringLiteral("write"), QDir::tempPath(), QStringLiteral("create working folder"),
                    work.errorString());
    // The prefix carries no extension: the WAV adds ".wav", and the program receives the bare
    // prefix, under which its ".json" is later read.
    const QString prefix =
        work.filePath(QStringLiteral("pellovane-whisper-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));

    const QString audioPath = prefix + QStringLiteral(".wav");
    AudioExtractor::extractWAV(path, audioPath,
                               [&report](double fraction) {
                                   // Half of the extraction reports 0.05; the cap keeps a fraction
                                   // above 1 from passing the point where the program's share
                                   // begins.
                                   report(TranscriptionPhase::transcribing(std::min(0.1 * fraction, 0.1)));
                               },
                               cancel);
    cancel.throwIfCancelled();

    const WhisperProgram::Invocation invocation{modelPath, audioPath, languageArgument(language), prefix,
                                                WhisperProgram::threadCount(QThread::idealThreadCount())};
    HelperProgram::Outcome outcome;
    try {
        outcome = WhisperProgram::run(*program, invocation, cancel, [&report](double fraction) {
            // The program's own 0.5 becomes 0.55 overall.
            report(TranscriptionPhase::transcribing(0.1 + 0.9 * fraction));
        });
    } catch (const std::runtime_error &failure) {
        // Only exceptions derived from std::runtime_error get this sentence; other types pass
        // through unchanged.
        throw ToolError(couldNotTranscribe(), failure);
    }
    // A program that started but failed is told by its outcome, not by an exception, so it needs
    // its own test.
    if (!outcome.succeeded()) {
        const QString errorOutput = QString::fromUtf8(outcome.standardError);
        qCWarning(lcHelpers) << "whisper program failed with status" << outcome.exitCode << errorOutput;
        throw ToolError(couldNotTranscribe(), errorOutput);
    }

    const WhisperTranscript transcript = WhisperTranscript::read(prefix + QStringLiteral(".json"));
    TranscriptionResult result;
    for (const WhisperTranscript::Segment &segment : transcript.segments) {
        // Dividing as double keeps the fraction of a second: 1250 ms becomes 1.25 s.
        const auto words = WhisperWordTiming::interpolate(segment.text, double(segment.fromMilliseconds) / 1000.0,
                                                          double(segment.toMilliseconds) / 1000.0);
        for (const WhisperWordTiming::TimedWord &word : words)
            result.words.append(TranscribedWord(word.text, word.start, word.end));
    }
    // The label follows the language named in the transcript, not the one requested, so it also
    // works for "auto".
    result.languageLabel = languageLabel(transcript.language);
    // Sent once the transcript has been read, so progress ends at 1 whatever fraction the program
    // last gave.
    report(TranscriptionPhase::transcribing(1.0));
    return result;
}
