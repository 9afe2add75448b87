// The recogniser on a spoken English sentence and on silence: timed words in order, progress, cancel.

#include "Platform/Core/CancelToken.h"
#include "Platform/Speech/PocketsphinxRecognizer.h"
#include "Support/SpokenSentence.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

class PocketsphinxRecognizerTest : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, so the tests may dereference the model
    // without a check of their own.
    void SetUp() override
    {
        model = PocketsphinxModel::find(QStringLiteral("en"));
        if (!model)
            GTEST_SKIP() << "the English speech model (pocketsphinx-en-us) is not installed; scripts/install-deps "
                            "installs it";
    }

    // Reads headerless 16-bit samples in the machine's byte order. An unreadable file gives an
    // empty vector, which the callers have to check for. An odd last byte is dropped: 5 bytes make
    // 2 samples, and 4 bytes are copied.
    static std::vector<std::int16_t> spokenSamples()
    {
        QFile file(SpokenSentence::raw16k());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
        return samples;
    }

    std::optional<PocketsphinxModel> model;
};

TEST_F(PocketsphinxRecognizerTest, HearsTheSentenceAsTimedWordsInOrder)
{
    const std::vector<std::int16_t> samples = spokenSamples();
    // Asks for more than five seconds of sound, which also stops the test when the file could not
    // be read.
    ASSERT_GT(samples.size(), std::size_t(PocketsphinxRecognizer::sampleRate) * 5);
    const double seconds = double(samples.size()) / PocketsphinxRecognizer::sampleRate;

    PocketsphinxRecognizer recognizer(*model);
    QList<double> progress;
    const QList<RecognizedWord> words =
        recognizer.recognize(samples, CancelToken::none(), [&progress](double value) { progress << value; });

    ASSERT_FALSE(words.isEmpty());
    QStringList heard;
    double previousEnd = 0;
    for (const RecognizedWord &word : words) {
        heard << word.text;
        // These characters would betray a silence or noise mark, or a pronunciation number, that
        // was not removed from the recogniser's tokens.
        EXPECT_FALSE(word.text.contains(QLatin1Char('<')) || word.text.contains(QLatin1Char('['))
                     || word.text.contains(QLatin1Char('(')))
            << word.text.toStdString();
        EXPECT_LT(word.start, word.end) << word.text.toStdString();
        // A word may start just where the one before ended; the tiny tolerance absorbs rounding.
        EXPECT_GE(word.start, previousEnd - 1e-9) << word.text.toStdString();
        previousEnd = word.end;
    }
    // Times count from the first sample: nothing is heard in the leading silence.
    EXPECT_GE(words.first().start, SpokenSentence::leadingSilence() - 0.3);
    EXPECT_LE(words.last().end, seconds);
    // Recognition is not exact, so 40 percent of the sentence is enough.
    EXPECT_GE(SpokenSentence::shareHeard(heard), 0.4) << heard.join(QLatin1Char(' ')).toStdString();

    // Reports may repeat a value but not fall back, and the end is reported as exactly 1.0 and
    // just once.
    ASSERT_GE(progress.size(), 10);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.first(), 0.0);
    EXPECT_EQ(progress.last(), 1.0);
    EXPECT_EQ(progress.count(1.0), 1);
}

TEST_F(PocketsphinxRecognizerTest, CancelStopsBetweenBlocksAndLeavesTheRecognizerUsable)
{
    const std::vector<std::int16_t> samples = spokenSamples();
    // Without samples no progress might be reported, and the callback below would have nothing to
    // cancel from.
    ASSERT_FALSE(samples.empty());
    PocketsphinxRecognizer recognizer(*model);

    CancelToken cancel;
    int reports = 0;
    // The token is cancelled from inside the first progress report. The exception must come before
    // a second report, although the full sentence gives at least ten.
    EXPECT_THROW(recognizer.recognize(samples, cancel,
                                      [&](double) {
                                          ++reports;
                                          cancel.cancel();
                                      }),
                 Cancelled);
    EXPECT_EQ(reports, 1);

    // The utterance the cancel interrupted is closed: the same recogniser hears three seconds of silence.
    const std::vector<std::int16_t> silence(PocketsphinxRecognizer::sampleRate * 3, 0);
    QList<double> progress;
    // A new token is passed, as the first one has been cancelled. Silence gives no words but still
    // has to report progress up to the end.
    EXPECT_TRUE(recognizer.recognize(silence, CancelToken(), [&progress](double value) { progress << value; })
                    .isEmpty());
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 1.0);
}

} // namespace
