/*
 * Checks the MP3 side of ConvertAudioJob, where the source is decoded to a temporary WAV, lame
 * turns that into the MP3 and the WAV is removed. Most tests put a shell script in lame's place,
 * which lets them record its arguments, make it fail or keep it running. The script is registered
 * in `programs`, and mp3Job() passes that on, so useStandIn() has to come before the job is made.
 * Tests also look for leftover WAVs in the temporary folder, whether the job succeeded, failed or
 * was cancelled.
 */
#include "AudioTestFixtures.h"
#include "Support/ExternalTools.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"

#include "Engine/ToolError.h"
#include "Tools/Audio/Convert/ConvertAudioJob.h"
#include "Tools/Audio/Mp3/Mp3Encoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <signal.h>
#include <thread>

namespace {

/// Runs each test with the usual helper folders; tests that need a stand-in for lame set it in `programs`.
class Mp3EncoderTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        QDir().mkpath(staging());
        // Jobs from mp3Job() read this file. A fatal failure here keeps the test body from running
        // without it.
        ASSERT_TRUE(AudioTestFixtures::makeTone(path(QStringLiteral("tone.wav")), 1.0, 44'100, 2,
                                                {QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")}));
    }
    QString staging() const { return path(QStringLiteral("staging")); }

    /// An executable shell script standing in for lame, used by the jobs made here from now on.
    void useStandIn(const QByteArray &body)
    {
        const QString script = writeFile(QStringLiteral("helpers/lame"), "#!/bin/sh\n" + body);
        // This replaces the whole mode, so reading is listed along with executing: the shell must
        // be able to read the script it runs.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        programs.setOverrideURL(Mp3Encoder::programName(), script);
    }

    // Lists temporary WAVs still present, hidden ones included. Files are matched by prefix alone,
    // so those of any other conversion using the same folder count too.
    static QStringList temporaryWavs()
    {
        return QDir(QDir::tempPath()).entryList({QStringLiteral("pellovane-mp3-*")}, QDir::Files | QDir::Hidden);
    }

    ConvertAudioJob mp3Job(Mp3Preset preset) const
    {
        return ConvertAudioJob(AudioTestFixtures::itemFor(path(QStringLiteral("tone.wav")), 1.0),
                               {AudioConvertFormat::mp3, preset}, programs);
    }

    // Where the jobs look for lame. A test that changes it must do so before calling mp3Job().
    HelperPrograms programs;
};

class Mp3PresetArguments : public Mp3EncoderTest, public ::testing::WithParamInterface<Mp3Preset> {};

TEST_P(Mp3PresetArguments, ReachLameInOrderWithAPrivateTemporaryWav)
{
    // The stand-in writes its arguments one per line, keeps a copy of the WAV it was given and the WAV's mode,
    // and makes an output file as lame would.
    const QString record = path(QStringLiteral("arguments.txt"));
    const QString wavCopy = path(QStringLiteral("seen.wav"));
    const QString mode = path(QStringLiteral("mode.txt"));
    // The last two arguments are the WAV and the MP3. The shell works out the numbers before eval
    // runs, so five arguments give wav=${4} and out=${5}. The WAV's copy and mode are taken inside
    // the script because the WAV is gone once the job returns. One arg() call fills in all three
    // paths, so a % inside a path is not mistaken for another marker.
    useStandIn(
        QStringLiteral("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n"
                       "eval wav=\\${$(($# - 1))}\neval out=\\${$#}\n"
                       "cp \"$wav\" '%2'\nstat -c %a \"$wav\" > '%3'\nprintf 'ID3' > \"$out\"\n")
            .arg(record, wavCopy, mode)
            .toUtf8());

    ProgressLog progress;
    const JobOutput output = mp3Job(GetParam()).run(QUrl::fromLocalFile(staging()), progress.sink(), CancelToken());

    const QString mp3 = QDir(staging()).filePath(QStringLiteral("tone.mp3"));
    EXPECT_EQ(output.url, QUrl::fromLocalFile(mp3));
    // The script's printf writes ID3 without a newline, so the size must be 3.
    EXPECT_EQ(output.byteSize, 3);

    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each argument is followed by a newline, so splitting would leave an empty last entry if
    // empty parts were kept.
    QStringList arguments = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(arguments.size(), 3);
    // The WAV's name differs on each run, so it is taken out of the list and checked by pattern.
    // What remains can be compared exactly: --quiet, the preset's arguments and the MP3 path.
    const QString wav = arguments.takeAt(arguments.size() - 2);
    EXPECT_EQ(arguments, QStringList{QStringLiteral("--quiet")} + Mp3Presets::lameArguments(GetParam()) + QStringList{mp3});
    EXPECT_EQ(QFileInfo(wav).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^pellovane-mp3-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.wav$"))
                    .match(QFileInfo(wav).fileName())
                    .hasMatch())
        << wav.toStdString();

    // What lame was given: a 16-bit WAV of the source, readable by the user alone; gone afterwards.
    const QJsonObject stream = AudioTestFixtures::audioStream(wavCopy);
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("pcm_s16le"));
    EXPECT_EQ(stream.value(QStringLiteral("channels")).toInt(), 2);
    EXPECT_NEAR(AudioTestFixtures::duration(wavCopy), 1.0, 0.05);
    QFile modeFile(mode);
    ASSERT_TRUE(modeFile.open(QIODevice::ReadOnly));
    // stat prints the mode in octal: 600 means read and write for the owner and nothing for anyone
    // else.
    EXPECT_EQ(modeFile.readAll().trimmed(), QByteArray("600"));
    EXPECT_FALSE(QFileInfo::exists(wav));
    EXPECT_TRUE(temporaryWavs().isEmpty());

    // Decoding fills 0..0.9; 1.0 comes only after lame succeeded.
    ASSERT_FALSE(progress.values.isEmpty());
    EXPECT_DOUBLE_EQ(progress.values.last(), 1.0);
    // Stops before the last value, which is the 1.0 checked above. The 1e-9 allows for rounding
    // when the decoding progress is scaled.
    for (qsizetype i = 0; i + 1 < progress.values.size(); ++i) {
        EXPECT_GE(progress.values[i], 0.0);
        EXPECT_LE(progress.values[i], 0.9 + 1e-9);
    }
    // The report before the last marks the end of decoding, so a successful run needs at least two
    // reports.
    EXPECT_DOUBLE_EQ(progress.values.at(progress.values.size() - 2), 0.9);
}

INSTANTIATE_TEST_SUITE_P(AllPresets, Mp3PresetArguments,
                         ::testing::Values(Mp3Preset::vbrHigh, Mp3Preset::vbrStandard, Mp3Preset::cbr320,
                                           Mp3Preset::cbr192, Mp3Preset::cbr128),
                         [](const auto &info) { return Mp3Presets::toString(info.param).toStdString(); });

TEST_F(Mp3EncoderTest, RealLameWritesAnMp3OfTheSourceAtThePresetRate)
{
    // Only /usr/bin is searched, so a lame installed elsewhere counts as missing, and the test
    // then fails instead of being skipped.
    programs = HelperPrograms(QStringList{QStringLiteral("/usr/bin")});
    ASSERT_TRUE(Mp3Encoder::helperURL(programs)) << "lame is not installed";

    ProgressLog progress;
    const JobOutput output = mp3Job(Mp3Preset::cbr128).run(QUrl::fromLocalFile(staging()), progress.sink(), CancelToken());

    const QString mp3 = output.url.toLocalFile();
    EXPECT_EQ(output.byteSize, QFileInfo(mp3).size());
    const QJsonObject stream = AudioTestFixtures::audioStream(mp3);
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("mp3"));
    // ffprobe gives the rate as a string in bits per second, so 128 kbit/s reads 128000.
    EXPECT_EQ(stream.value(QStringLiteral("bit_rate")).toString(), QStringLiteral("128000"));
    EXPECT_EQ(stream.value(QStringLiteral("channels")).toInt(), 2);
    // An MP3 frame of 1152 samples lasts about 26 ms at 44100 Hz, which leaves nearly four frames
    // for encoder delay and padding.
    EXPECT_NEAR(AudioTestFixtures::duration(mp3), 1.0, 0.1);
    EXPECT_DOUBLE_EQ(progress.values.last(), 1.0);
    EXPECT_TRUE(temporaryWavs().isEmpty());
}

TEST_F(Mp3EncoderTest, MissingLameFailsAtOnceWithItsSentence)
{
    QDir().mkpath(path(QStringLiteral("empty")));
    // The only folder searched is empty, so a lame installed on the machine cannot be found.
    programs = HelperPrograms(QStringList{path(QStringLiteral("empty"))});
    EXPECT_FALSE(Mp3Encoder::helperURL(programs));

    try {
        mp3Job(Mp3Preset::vbrHigh).run(QUrl::fromLocalFile(staging()), [](double) {}, CancelToken());
        FAIL() << "no error";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("MP3 needs Pellovane's LAME helper, which isn't installed yet."));
        EXPECT_TRUE(error.detail().isEmpty());
    }
    EXPECT_TRUE(temporaryWavs().isEmpty());
    EXPECT_TRUE(QDir(staging()).isEmpty());
}

TEST_F(Mp3EncoderTest, LameFailureShowsItsSentenceWithTheProgramsErrorOutput)
{
    // The script makes no output file. Its message must arrive in detail(), while the sentence for
    // the user stays the same.
    useStandIn("echo 'Unsupported sample rate' >&2\nexit 1\n");
    ProgressLog progress;
    try {
        mp3Job(Mp3Preset::vbrStandard).run(QUrl::fromLocalFile(staging()), progress.sink(), CancelToken());
        FAIL() << "no error";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't write the MP3 file."));
        ASSERT_FALSE(error.detail().isEmpty());
        EXPECT_EQ(error.detail().trimmed(), QStringLiteral("Unsupported sample rate"));
    }
    EXPECT_TRUE(temporaryWavs().isEmpty());
    // Decoding may have finished, but 1.0 must not be reported after lame failed.
    for (const double value : progress.values)
        EXPECT_LE(value, 0.9 + 1e-9);
}

TEST_F(Mp3EncoderTest, CancelTerminatesLameAndRemovesTheTemporaryWav)
{
    const QString pidFile = path(QStringLiteral("lame.pid"));
    // The pid is written under another name and then moved, so the waiting thread cannot find the
    // file while it is still empty. exec replaces the shell with sleep under the same pid, so
    // ending that pid leaves no child running.
    useStandIn(QStringLiteral("echo $$ > '%1.part' && mv '%1.part' '%1'\nexec sleep 60\n").arg(pidFile).toUtf8());
    CancelToken cancel;
    std::atomic<bool> stop{false};
    // Waits for the pid file so that the cancellation meets a running lame and not the decoding
    // before it. `stop` ends the wait if the job finishes without the script ever starting.
    std::thread canceller([&] {
        while (!stop && !QFileInfo::exists(pidFile))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        cancel.cancel();
    });
    bool cancelled = false;
    // Exceptions are caught here because the thread still has to be joined: destroying a joinable
    // std::thread terminates the program.
    try {
        mp3Job(Mp3Preset::cbr320).run(QUrl::fromLocalFile(staging()), [](double) {}, cancel);
    } catch (const Cancelled &) {
        cancelled = true;
    } catch (const std::exception &error) {
        ADD_FAILURE() << "unexpected error: " << error.what();
    }
    stop = true;
    canceller.join();
    EXPECT_TRUE(cancelled);

    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(file.readAll().trimmed().toInt());
    // An unreadable pid would become 0, and kill() with 0 addresses the test's own process group.
    ASSERT_GT(pid, 0);
    // Signal 0 delivers nothing and only asks whether the pid exists. An ended child nobody has
    // waited for still exists, so the job must also have collected it.
    EXPECT_NE(::kill(pid, 0), 0) << "the stand-in lame still runs";
    EXPECT_TRUE(temporaryWavs().isEmpty());
}

TEST_F(Mp3EncoderTest, ConversionsRunningAtOnceUseTheirOwnTemporaryFiles)
{
    const QString record = path(QStringLiteral("wavs.txt"));
    // Appending with >> lets both runs write to the same record, where a plain > would erase the
    // other's line. The last command creates an empty MP3.
    useStandIn(QStringLiteral("eval wav=\\${$(($# - 1))}\neval out=\\${$#}\necho \"$wav\" >> '%1'\n: > \"$out\"\n")
                   .arg(record)
                   .toUtf8());
    ASSERT_TRUE(AudioTestFixtures::makeTone(path(QStringLiteral("other.wav")), 1.0, 22'050, 1, {}));
    // Each job gets its own staging folder, so the temporary folder is where their files could
    // collide.
    QDir().mkpath(path(QStringLiteral("staging2")));
    std::exception_ptr failure;
    // An exception leaving a thread's function would end the program, so it is stored and looked
    // at only after join(). Both threads read `programs`, so it must not change while they run.
    std::thread second([&] {
        try {
            const ConvertAudioJob job(AudioTestFixtures::itemFor(path(QStringLiteral("other.wav"))),
                                      {AudioConvertFormat::mp3, Mp3Preset::vbrHigh}, programs);
            job.run(QUrl::fromLocalFile(path(QStringLiteral("staging2"))), [](double) {}, CancelToken());
        } catch (...) {
            failure = std::current_exception();
        }
    });
    EXPECT_NO_THROW(mp3Job(Mp3Preset::vbrHigh).run(QUrl::fromLocalFile(staging()), [](double) {}, CancelToken()));
    second.join();
    EXPECT_FALSE(failure);

    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList wavs = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(wavs.size(), 2);
    // The two lines may come in either order, so the names are only compared with each other.
    EXPECT_NE(wavs.at(0), wavs.at(1));
    EXPECT_TRUE(temporaryWavs().isEmpty());
}

TEST_F(Mp3EncoderTest, SourceWithoutAudioFailsBeforeAnyTemporaryFile)
{
    ASSERT_TRUE(AudioTestFixtures::makeVideo(path(QStringLiteral("silent.mp4")), 1.0, {}));
    useStandIn("exit 0\n");
    const ConvertAudioJob job(AudioTestFixtures::itemFor(path(QStringLiteral("silent.mp4"))),
                              {AudioConvertFormat::mp3, Mp3Preset::vbrHigh}, programs);
    try {
        job.run(QUrl::fromLocalFile(staging()), [](double) {}, CancelToken());
        FAIL() << "no error";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("This file has no audio to convert."));
    }
    EXPECT_TRUE(temporaryWavs().isEmpty());
    EXPECT_TRUE(QDir(staging()).isEmpty());
}

} // namespace
