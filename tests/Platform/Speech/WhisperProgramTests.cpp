// The whisper program's command line, its progress lines, the check of its options, and the real program
// built by scripts/build-whisper when it is there.

#include "Platform/Core/CancelToken.h"
#include "Platform/Speech/WhisperProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

// The list goes to the program argument by argument, so the blank in the audio path needs no
// quotes. The flags -oj and -pp take no value, and the thread count is turned into text.
TEST(WhisperProgramTest, ArgumentsComeInTheProgramsOrder)
{
    const WhisperProgram::Invocation invocation{QStringLiteral("/m/ggml-base.bin"), QStringLiteral("/w/a b.wav"),
                                                QStringLiteral("pt"), QStringLiteral("/w/pellovane-whisper-1"), 7};
    EXPECT_EQ(WhisperProgram::arguments(invocation),
              (QStringList{"-m", "/m/ggml-base.bin", "-f", "/w/a b.wav", "-l", "pt", "-oj", "-of",
                           "/w/pellovane-whisper-1", "-pp", "-t", "7"}));
}

TEST(WhisperProgramTest, ThreadsAreAllProcessorsButOne)
{
    // One processor is left free, but the count never drops below one thread: 0, 1 and 2 all give
    // 1, while 10 gives 9.
    const std::pair<int, int> rows[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {10, 9}};
    for (const auto &[processors, threads] : rows)
        EXPECT_EQ(WhisperProgram::threadCount(processors), threads) << processors;
}

TEST(WhisperProgramTest, ProgressIsTheLastPercentageOfAPiece)
{
    // The result is a fraction, so 45 percent is 0.45. When a piece holds several reports the last
    // one wins, here 50 over 45, and values above 100 are held at 1.0. A report without digits
    // gives no value rather than zero, so it cannot be taken for a restart.
    const std::pair<const char *, std::optional<double>> rows[] = {
        {"whisper_print_progress_callback: progress =  45%\n", 0.45},
        {"progress = 45%\nprogress = 50%\n", 0.50},
        {"progress = 250%", 1.0},
        {"progress = %", std::nullopt},
        {"progress =\t45%", std::nullopt}, // only spaces are skipped
        {"progress = 7%\nwhisper_full: done\n", 0.07},
        {"\r\nprogress = 100%\r\n", 1.0},
        {"nothing to see\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[text, expected] : rows) {
        const std::optional<double> found = WhisperProgram::lastProgress(QString::fromUtf8(text));
        // Both sides must agree on having a value before either is dereferenced.
        ASSERT_EQ(found.has_value(), expected.has_value()) << text;
        if (expected) {
            EXPECT_DOUBLE_EQ(*found, *expected) << text;
        }
    }
}

// Short options also occur inside long ones, as -t does in --threads and -m in --model, so finding
// the letters somewhere in the help text proves nothing.
TEST(WhisperProgramTest, OptionsMustBeListedAsWholeOptions)
{
    const QString complete = QStringLiteral("usage: whisper-cli [options] file0 file1 ...\n"
                                            "  -t N,      --threads N   number of threads\n"
                                            "  -oj,       --output-json output result in a JSON file\n"
                                            "  -of FNAME, --output-file FNAME\n"
                                            "  -pp,       --print-progress\n"
                                            "  -l LANG,   --language LANG\n"
                                            "  -m FNAME,  --model FNAME\n"
                                            "  -f FNAME,  --file FNAME\n");
    EXPECT_TRUE(WhisperProgram::missingOptions(complete).isEmpty());

    QString renamed = complete;
    // Now -ojf begins with -oj but is a different option, and --print-progress is still listed
    // without its short form. Both short options must be reported as missing, since those are the
    // ones passed on the command line.
    renamed.replace(QStringLiteral("-oj,"), QStringLiteral("-ojf,")).replace(QStringLiteral("-pp,"), QString());
    EXPECT_EQ(WhisperProgram::missingOptions(renamed), (QStringList{"-oj", "-pp"}));
}

TEST(WhisperProgramTest, BuiltProgramAcceptsTheOptionsUsed)
{
    // scripts/build-whisper puts the program in <build>/helpers; tests run from <build>/tests.
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../helpers/whisper-cli"));
    // The program is an optional build product, so its absence skips the test instead of failing
    // it.
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "whisper-cli was not built (scripts/build-whisper)";
    EXPECT_TRUE(WhisperProgram::acceptsOptions(program, CancelToken::none()));
}

// Each way of failing must give false and not an exception: a program that does not exist, one
// that exits with an error, and one that succeeds without printing its options.
TEST(WhisperProgramTest, AProgramThatCannotRunIsNotAccepted)
{
    EXPECT_FALSE(WhisperProgram::acceptsOptions(QStringLiteral("/nonexistent/whisper-cli"), CancelToken::none()));
    EXPECT_FALSE(WhisperProgram::acceptsOptions(QStringLiteral("/bin/false"), CancelToken::none()));
    // Runs and succeeds but lists nothing.
    EXPECT_FALSE(WhisperProgram::acceptsOptions(QStringLiteral("/bin/true"), CancelToken::none()));
}
