// The whisper engine end to end with a stand-in program: a script that answers --help like the real one,
// records its arguments and the audio it was given, prints progress lines and writes the JSON transcript.
// The model comes from a loopback HTTPS server the first time.

#include "Support/LoopbackHttpsServer.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Speech/WhisperProgram.h"
#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"
#include "Tools/Speech/WhisperTranscriber.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <thread>

namespace {

// Names the options the recorded command line in RunsTheProgramAndTimesItsWords uses. The final
// newline matters: the script puts this text directly before its HELP end marker, which the shell
// recognises only on a line of its own.
const char *const kHelp = R"(usage: whisper-cli [options] file0 file1 ...
  -t N,      --threads N         number of threads
  -l LANG,   --language LANG     spoken language
  -m FNAME,  --model FNAME       model path
  -f FNAME,  --file FNAME        input audio file path
  -oj,       --output-json       output result in a JSON file
  -of FNAME, --output-file FNAME output file path (without file extension)
  -pp,       --print-progress    print progress
)";

// Offsets are milliseconds, so the first segment runs from 1.0 to 3.0 s. It opens with a space and
// holds two words, while the second has no spaces at all, so spaces alone can't split the words.
const char *const kTranscript =
    R"({"result": {"language": "de"}, "transcription": [)"
    R"({"offsets": {"from": 1000, "to": 3000}, "text": " ab cdefg"},)"
    R"({"offsets": {"from": 3000, "to": 4000}, "text": "今日は"}]})";

// Makes one shell word of any text. Nothing is special inside single quotes except the quote
// itself, so each one closes the string, adds an escaped quote and reopens it: it's becomes
// 'it'\''s'.
QString shellQuoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1String("'"), QLatin1String("'\\''")) + QLatin1Char('\'');
}

bool processExists(qint64 pid)
{
    // Signal 0 delivers nothing and only asks whether the process can be signalled. A child that
    // has exited but hasn't been waited for still counts as existing.
    return ::kill(pid_t(pid), 0) == 0;
}

} // namespace

class WhisperTranscriberTest : public TestSandbox {
protected:
    void SetUp() override
    {
        // The base sandbox comes first, because the server is built on root() and the helpers
        // folder on path().
        TestSandbox::SetUp();
        server.emplace(root());
        ASSERT_TRUE(server->isReady());
        modelBody = QByteArray(50000, 'm');
        server->serve(QStringLiteral("/ggml-test.bin"), {200, modelBody, {}, -1});
        QDir().mkpath(path(QStringLiteral("helpers")));
    }

    /// Writes the stand-in as helpers/whisper-cli: `help` on --help; otherwise it records its arguments, the
    /// audio and its folder's mode, then runs `body` (shell) with $prefix set from -of.
    void writeProgram(const QString &body, const char *help = kHelp)
    {
        // The five values go in with a single arg() call, so a percent sign inside the help or the
        // body is never taken for a placeholder. Arguments are recorded before the loop shifts
        // them away, and the audio and folder mode are saved before the body runs, since the
        // working folder is gone once the run ends.
        const QString script = QString::fromUtf8(R"SH(#!/bin/sh
if [ "$1" = "--help" ]; then
cat >&2 <<'HELP'
%1HELP
exit 0
fi
printf '%s\n' "$@" > %2
while [ $# -gt 0 ]; do
  case "$1" in -of) prefix="$2"; shift;; -f) wav="$2"; shift;; esac
  shift
done
cp "$wav" %3
stat -c %a "$(dirname "$wav")" > %4
%5
)SH")
                                   .arg(QString::fromUtf8(help), shellQuoted(path(QStringLiteral("argv.txt"))),
                                        shellQuoted(path(QStringLiteral("seen.wav"))),
                                        shellQuoted(path(QStringLiteral("folder-mode.txt"))), body);
        const QString program = writeFile(QStringLiteral("helpers/whisper-cli"), script.toUtf8());
        // Without the execute bit the script couldn't be started as a program.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Size and SHA-256 are computed from the same bytes the server hands out, so changing
    // modelBody in SetUp keeps the description and the download in step.
    WhisperModelFile modelFile() const
    {
        return {QStringLiteral("ggml-test.bin"), modelBody.size(),
                QString::fromLatin1(QCryptographicHash::hash(modelBody, QCryptographicHash::Sha256).toHex()),
                server->url(QStringLiteral("/ggml-test.bin"))};
    }

    // Every call makes a new manager over the same Models folder. The cancel test relies on this:
    // the model it installs through one manager is there for the transcriber's own.
    WhisperModelManager models() const
    {
        return WhisperModelManager(path(QStringLiteral("Models")),
                                   WhisperDownloader({QStringLiteral("127.0.0.1")}, server->certificateFile()));
    }

    WhisperTranscriber transcriber(const QStringList &helperFolders) const
    {
        return WhisperTranscriber({HelperPrograms(helperFolders), models(), modelFile()});
    }
    WhisperTranscriber transcriber() const { return transcriber({path(QStringLiteral("helpers"))}); }

    // Picks German by its position. LanguagesBecomeTwoLetterCodes pins that order, with "de" at
    // index 5, so reordering the common languages has to be followed here.
    static TranscriptionLanguage german() { return TranscriptionLanguage::common().at(5); }

    // Finds leftovers by name prefix in the temporary folder. Directories count too, because the
    // private folder of a run carries the prefix as well. The first test checks the whisper prefix
    // on a real run, so an empty list can't merely mean that the naming changed.
    static QStringList workingFiles()
    {
        return QDir(QDir::tempPath())
            .entryList({QStringLiteral("pellovane-whisper-*"), QStringLiteral("pellovane-model-*")},
                       QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::CaseSensitive);
    }

    // Reads back one argument per line. The list is empty if the script was never started or was
    // only asked for --help, as the recording comes after that branch.
    QStringList recordedArguments() const
    {
        QFile file(path(QStringLiteral("argv.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Optional because it can only be built in SetUp, once the sandbox has its root.
    std::optional<LoopbackHttpsServer> server;
    QByteArray modelBody;
};

TEST_F(WhisperTranscriberTest, RunsTheProgramAndTimesItsWords)
{
    // Both progress lines go to the error stream, one ending in a plain newline and one in CR LF,
    // so both endings have to be understood. The transcript goes where -of points, with .json
    // added to the prefix.
    writeProgram(QString::fromUtf8(R"SH(echo "whisper_print_progress_callback: progress =  45%" >&2
printf 'whisper_print_progress_callback: progress = 100%%\r\n' >&2
cat > "$prefix.json" <<'JSON'
%1
JSON)SH")
                     .arg(QString::fromUtf8(kTranscript)));
    QList<TranscriptionPhase> phases;
    const TranscriptionResult result = transcriber().transcribe(
        MediaFixtures::h264WithAudio(), german(), CancelToken::none(),
        [&phases](const TranscriptionPhase &phase) { phases << phase; });

    // The exact command line.
    const QStringList arguments = recordedArguments();
    // Fatal on a wrong count, because the prefix is then read by index: -m, -f and -l with their
    // values fill 0 to 5, -oj is 6, -of is 7 and the prefix is 8.
    ASSERT_EQ(arguments.size(), 12) << arguments.join(u' ').toStdString();
    const QString prefix = arguments.at(8);
    EXPECT_EQ(arguments,
              (QStringList{"-m", QDir(path(QStringLiteral("Models"))).filePath(QStringLiteral("ggml-test.bin")), "-f",
                           prefix + ".wav", "-l", "de", "-oj", "-of", prefix, "-pp", "-t",
                           QString::number(WhisperProgram::threadCount(QThread::idealThreadCount()))}));
    EXPECT_TRUE(QFileInfo(prefix).fileName().startsWith(QStringLiteral("pellovane-whisper-")));
    EXPECT_TRUE(QFileInfo(prefix).dir().dirName().startsWith(QStringLiteral("pellovane-whisper-")));

    // The audio it was given, and the private folder it lay in.
    const QJsonObject audio = ExternalTools::firstStream(path(QStringLiteral("seen.wav")), QStringLiteral("audio"));
    EXPECT_EQ(audio.value(QStringLiteral("codec_name")).toString(), QStringLiteral("pcm_f32le"));
    EXPECT_EQ(audio.value(QStringLiteral("sample_rate")).toString(), QStringLiteral("16000"));
    EXPECT_EQ(audio.value(QStringLiteral("channels")).toInt(), 1);
    QFile mode(path(QStringLiteral("folder-mode.txt")));
    ASSERT_TRUE(mode.open(QIODevice::ReadOnly));
    // The mode the script saw while it ran: only the owner may enter or list the folder holding
    // the audio.
    EXPECT_EQ(mode.readAll().trimmed(), QByteArray("700"));
    EXPECT_TRUE(workingFiles().isEmpty()) << workingFiles().join(u' ').toStdString();

    // Words: the first segment by letters (2 and 5 of 7), the Japanese one at its word boundaries.
    const QList<TranscribedWord> expected{{"ab", 1.0, 1.0 + 2.0 * 2 / 7},
                                          {"cdefg", 1.0 + 2.0 * 2 / 7, 3.0},
                                          {QStringLiteral("今日"), 3.0, 3.0 + 2.0 / 3},
                                          {QStringLiteral("は"), 3.0 + 2.0 / 3, 4.0}};
    // The first segment spreads 2 s over 7 letters, leaving out the spaces, so "ab" ends at 1 +
    // 4/7, about 1.571 s, where "cdefg" begins. The second spreads 1 s over 3 characters, so its
    // first word ends at about 3.667 s.
    ASSERT_EQ(result.words.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.words[i].text, expected[i].text);
        EXPECT_NEAR(result.words[i].start, expected[i].start, 1e-9);
        EXPECT_NEAR(result.words[i].end, expected[i].end, 1e-9);
    }
    EXPECT_EQ(result.languageLabel, QStringLiteral("German"));

    // Phases: preparing (the model download, then its check), then transcribing: extraction within the first
    // tenth, the program's 45 % as 0.1 + 0.9 × 0.45, and 1.0 last.
    ASSERT_GE(phases.size(), 4);
    EXPECT_EQ(phases.first(), TranscriptionPhase::preparing());
    EXPECT_EQ(phases.last(), TranscriptionPhase::transcribing(1.0));
    // Splits the phases in two: everything before this point prepares the model, and the loop
    // below makes sure that nothing after it does.
    const auto firstTranscribing = std::find_if(phases.begin(), phases.end(), [](const TranscriptionPhase &phase) {
        return phase.kind == TranscriptionPhase::Kind::transcribing;
    });
    EXPECT_TRUE(std::any_of(phases.begin(), firstTranscribing,
                            [](const TranscriptionPhase &phase) { return phase.fraction == 1.0; }))
        << "the download's progress";
    double previous = 0;
    bool sawExtraction = false, sawProgram = false;
    for (auto phase = firstTranscribing; phase != phases.end(); ++phase) {
        ASSERT_EQ(phase->kind, TranscriptionPhase::Kind::transcribing) << "preparing after transcribing began";
        // A transcribing phase without a fraction becomes -1 and fails the comparison with
        // previous, which starts at 0. Fractions may repeat but never fall.
        const double fraction = phase->fraction.value_or(-1);
        EXPECT_GE(fraction, previous);
        EXPECT_LE(fraction, 1.0);
        previous = fraction;
        // Zero is left out, since a bare start would not show that extraction reports any
        // progress.
        sawExtraction = sawExtraction || (fraction > 0 && fraction <= 0.1);
        sawProgram = sawProgram || std::abs(fraction - 0.505) < 1e-9;
    }
    EXPECT_TRUE(sawExtraction);
    EXPECT_TRUE(sawProgram);
}

TEST_F(WhisperTranscriberTest, LanguagesBecomeTwoLetterCodes)
{
    const QStringList expected{"auto", "en", "hi", "es", "fr", "de", "pt", "it", "ja", "zh"};
    const QList<TranscriptionLanguage> &languages = TranscriptionLanguage::common();
    ASSERT_EQ(languages.size(), expected.size());
    for (qsizetype i = 0; i < languages.size(); ++i)
        EXPECT_EQ(WhisperTranscriber::languageArgument(languages[i]), expected[i]) << languages[i].id.toStdString();

    // Only a known code gives a label. No code, an empty one, "auto" and the unknown "qq" all give
    // none, rather than an empty or made-up name.
    const std::pair<std::optional<QString>, std::optional<QString>> labels[] = {
        {QStringLiteral("de"), QStringLiteral("German")}, {QStringLiteral("ja"), QStringLiteral("Japanese")},
        {std::nullopt, std::nullopt},                     {QString(), std::nullopt},
        {QStringLiteral("auto"), std::nullopt},           {QStringLiteral("qq"), std::nullopt},
    };
    for (const auto &[code, label] : labels) {
        EXPECT_EQ(WhisperTranscriber::languageLabel(code), label)
            << code.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST_F(WhisperTranscriberTest, AFailingProgramGivesItsWholeErrorOutput)
{
    // One line looks like progress and one like an error. Both must come back in the detail, line
    // breaks included, so reading progress may not swallow what it reads.
    writeProgram(QString::fromUtf8(R"SH(echo "progress = 10%" >&2
echo "error: failed to read the model" >&2
exit 1)SH"));
    QList<TranscriptionPhase> phases;
    try {
        transcriber().transcribe(MediaFixtures::h264WithAudio(), german(), CancelToken::none(),
                                 [&phases](const TranscriptionPhase &phase) { phases << phase; });
        FAIL() << "a failed run was taken for a transcript";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't transcribe this clip."));
        EXPECT_EQ(error.detail(), QStringLiteral("progress = 10%\nerror: failed to read the model\n"));
    }
    EXPECT_FALSE(phases.isEmpty());
    // The final 1.0 stands for a finished transcript, so a failed run must not report it.
    EXPECT_NE(phases.last(), TranscriptionPhase::transcribing(1.0));
    EXPECT_TRUE(workingFiles().isEmpty()) << workingFiles().join(u' ').toStdString();
}

TEST_F(WhisperTranscriberTest, AMissingOrUnsuitableProgramIsNotInstalled)
{
    // This help leaves out most of the options the engine passes, such as -oj and -of. The body
    // would exit with success, so the refusal has to come from reading the help.
    writeProgram(QStringLiteral("exit 0"), "usage: whisper-cli [options]\n  -m FNAME, --model FNAME\n");
    const std::pair<const char *, QStringList> rows[] = {
        {"no program", {path(QStringLiteral("nowhere"))}},
        {"options not accepted", {path(QStringLiteral("helpers"))}},
    };
    for (const auto &[name, folders] : rows) {
        SCOPED_TRACE(name);
        QList<TranscriptionPhase> phases;
        try {
            transcriber(folders).transcribe(MediaFixtures::h264WithAudio(), german(), CancelToken::none(),
                                            [&phases](const TranscriptionPhase &phase) { phases << phase; });
            FAIL() << "transcribed without a usable program";
        } catch (const ToolError &error) {
            EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane's offline speech engine isn't installed yet."));
        }
        // Not even a preparing phase is reported: the program is looked for before any other work
        // begins.
        EXPECT_TRUE(phases.isEmpty());
        EXPECT_FALSE(WhisperTranscriber::isAvailable(HelperPrograms(folders)));
    }
    EXPECT_TRUE(server->requests().isEmpty()) << "downloaded a model for nothing";
    // The script writes this file only when run without --help, so its absence shows that the
    // unsuitable program was never given any work.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("argv.txt"))));
}

TEST_F(WhisperTranscriberTest, CancellingKillsTheProgramAndLeavesNoFiles)
{
    // The model is installed first, on this thread, which serves it.
    models().ensure(modelFile(), {}, CancelToken::none());
    const QString pidFile = path(QStringLiteral("pid"));
    // The pid is written to a side file and then renamed, so the waiting test never reads a
    // half-written one. exec replaces the shell with sleep under the same pid, so the recorded
    // number is that of the process which must die.
    writeProgram(QStringLiteral("echo $$ > %1.tmp && mv %1.tmp %1\nexec sleep 60").arg(shellQuoted(pidFile)));
    // Checked before the thread starts, as an unusable helper would otherwise show only as a 60 s
    // wait for a pid file.
    ASSERT_TRUE(WhisperTranscriber::isAvailable(HelperPrograms({path(QStringLiteral("helpers"))})));

    CancelToken cancel;
    // Written by the worker and read only after join(), so it needs no lock.
    std::exception_ptr outcome;
    const WhisperTranscriber engine = transcriber();
    std::thread worker([&] {
        try {
            engine.transcribe(MediaFixtures::h264WithAudio(), german(), cancel, {});
        } catch (...) {
            // An exception leaving a thread's function ends the whole process, so it is carried
            // over to the test's thread instead.
            outcome = std::current_exception();
        }
    });
    // The result is kept rather than asserted at once. A fatal assertion returns from the test,
    // and destroying a thread that hasn't been joined would end the process, so cancel and join
    // come first.
    const bool started = QTest::qWaitFor([&] { return QFileInfo::exists(pidFile); }, 60000);
    cancel.cancel();
    worker.join();
    ASSERT_TRUE(started) << "the program never ran";

    QFile pidText(pidFile);
    ASSERT_TRUE(pidText.open(QIODevice::ReadOnly));
    const qint64 pid = pidText.readAll().trimmed().toLongLong();
    // Unreadable text converts to 0, and kill() with pid 0 addresses the test's own process group,
    // which always exists.
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(processExists(pid)) << "the program outlived the cancel";
    // Rethrowing an empty exception pointer is undefined, so a run that ended without an exception
    // has to stop here.
    ASSERT_TRUE(outcome);
    EXPECT_THROW(std::rethrow_exception(outcome), Cancelled);
    EXPECT_TRUE(workingFiles().isEmpty()) << workingFiles().join(u' ').toStdString();
}
