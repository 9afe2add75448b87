// The system speech engine on real clips: a spoken sentence becomes timed words, with the phases in order;
// a clip it cannot transcribe fails with its sentence and nothing reported after the first phase; cancel.

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"
#include "Support/SpokenSentence.h"
#include "Support/TestSandbox.h"
#include "Tools/Speech/SystemSpeechTranscriber.h"

#include <QJsonObject>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace {

// Runs SystemSpeechTranscriber on real clips and checks the words, the reported phases and the
// errors. Tests pick a language by its id from the common list, and an unknown id throws, so a
// typing mistake cannot pass for a result. PhaseLog collects what the transcriber reports, and the
// shared fixture skips the tests where the English model is missing. The expectations also assume
// that no German or Japanese model is installed.
const TranscriptionLanguage &languageWithId(const char *id)
{
    for (const TranscriptionLanguage &language : TranscriptionLanguage::common()) {
        if (language.id == QLatin1String(id))
            return language;
    }
    throw std::invalid_argument(id);
}

/// The phases in the order they arrive; the handler may be called from any thread.
struct PhaseLog {
    // Guards the appends made through handler(). The tests read phases without it, once
    // transcribe() has returned or thrown.
    std::mutex mutex;
    QList<TranscriptionPhase> phases;

    // The returned handler keeps a pointer to this log, so the log must stay in place for as long
    // as the handler can be called.
    TranscriptionPhaseHandler handler()
    {
        return [this](const TranscriptionPhase &phase) {
            std::lock_guard lock(mutex);
            phases << phase;
        };
    }
};

/// Makes QLocale() German for a test's lifetime.
struct GermanUser {
    // Initialised before the constructor's body runs, so it holds the default locale from before
    // the change, which the destructor puts back.
    QLocale previous;
    GermanUser() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanUser() { QLocale::setDefault(previous); }
};

class SystemSpeechTranscriberTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        // A skip in SetUp() also keeps the test body from running, so no test here has to check
        // for the model itself.
        if (!PocketsphinxModel::find(QStringLiteral("en")))
            GTEST_SKIP() << "the English speech model (pocketsphinx-en-us) is not installed; scripts/install-deps "
                            "installs it";
    }
};

// The parameter is a language id, handed to languageWithId().
class SystemSpeechLanguageTest : public SystemSpeechTranscriberTest,
                                 public ::testing::WithParamInterface<const char *> {};

// English asked for by name, and auto-detect for a German user, who has no German model: both are heard
// with the English model.
TEST_P(SystemSpeechLanguageTest, SpokenSentenceGivesTimedWordsInOrder)
{
    const QString clip = SpokenSentence::videoClip();
    ASSERT_FALSE(clip.isEmpty());
    const double clipSeconds =
        ExternalTools::ffprobe(clip).value("format").toObject().value("duration").toString().toDouble();
    // A failed probe gives 0 and stops here, before the duration is used as a bound for the word
    // times.
    ASSERT_GT(clipSeconds, 5.0);

    // Set before the transcriber is made and kept through the whole run. It must make no
    // difference when English is asked for by name.
    GermanUser german;
    const SystemSpeechTranscriber transcriber;
    EXPECT_EQ(transcriber.engineKind(), TranscriptionEngineKind::speech);
    PhaseLog log;
    const TranscriptionResult result =
        transcriber.transcribe(clip, languageWithId(GetParam()), CancelToken::none(), log.handler());

    EXPECT_EQ(result.languageLabel, QStringLiteral("English"));
    ASSERT_FALSE(result.words.isEmpty());
    QStringList heard;
    double previousEnd = 0;
    for (const TranscribedWord &word : result.words) {
        heard << word.text;
        EXPECT_LT(word.start, word.end) << word.text.toStdString();
        // Words may touch but not overlap; the tiny allowance is for floating-point rounding.
        EXPECT_GE(word.start, previousEnd - 1e-9) << word.text.toStdString();
        previousEnd = word.end;
    }
    // Word times count from the start of the clip, leading silence included. The first word may
    // come at most 0.3 s early.
    EXPECT_GE(result.words.first().start, SpokenSentence::leadingSilence() - 0.3);
    EXPECT_LE(result.words.last().end, clipSeconds + 0.05);
    // Recognition is not exact, so it is enough that 40 percent of the sentence is heard.
    EXPECT_GE(SpokenSentence::shareHeard(heard), 0.4) << heard.join(QLatin1Char(' ')).toStdString();

    // Preparing without a fraction, then transcribing only, growing through the audio's fifth to 1.0 once.
    const QList<TranscriptionPhase> &phases = log.phases;
    // The least that can satisfy the checks below: preparing, a fraction up to 0.2, one between
    // 0.2 and 1.0, and 1.0 itself.
    ASSERT_GE(phases.size(), 4);
    EXPECT_EQ(phases.first(), TranscriptionPhase::preparing());
    QList<double> fractions;
    for (qsizetype i = 1; i < phases.size(); ++i) {
        // Fatal, so that a phase of another kind, which may carry no fraction, is not dereferenced
        // on the next line.
        ASSERT_EQ(phases.at(i).kind, TranscriptionPhase::Kind::transcribing) << i;
        fractions << *phases.at(i).fraction;
    }
    // Equal neighbours pass as sorted; only 1.0 is held to a single report, by the count below.
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_GE(fractions.first(), 0.0);
    EXPECT_EQ(fractions.last(), 1.0);
    EXPECT_EQ(fractions.count(1.0), 1);
    // Progress must show inside the first fifth and again after it, so a jump from 0 straight to
    // 1.0 fails.
    EXPECT_TRUE(std::any_of(fractions.begin(), fractions.end(), [](double f) { return f > 0 && f <= 0.2; }));
    EXPECT_TRUE(std::any_of(fractions.begin(), fractions.end(), [](double f) { return f > 0.2 && f < 1.0; }));
}

INSTANTIATE_TEST_SUITE_P(Languages, SystemSpeechLanguageTest, ::testing::Values("en-US", "auto"));

// The clip is a function rather than a path because the cases are built when the tests are
// registered, before a sandbox folder exists; it is called in the test body. The message is
// compared in full.
struct FailureCase {
    const char *name;
    QString (*clip)(const QString &folder);
    const char *language;
    bool emptyModelRoot;
    const char *message;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const FailureCase &c, std::ostream *out) { *out << c.name; }
};

class SystemSpeechFailureTest : public SystemSpeechTranscriberTest,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SystemSpeechFailureTest, FailsWithItsSentenceAfterPreparingOnly)
{
    const FailureCase &c = GetParam();
    const QString clip = c.clip(root());
    ASSERT_FALSE(clip.isEmpty());
    // The "no-models" folder is never created, so no language can have a model there.
    const SystemSpeechTranscriber transcriber(c.emptyModelRoot ? path(QStringLiteral("no-models"))
                                                               : PocketsphinxModel::systemRoot());
    PhaseLog log;
    try {
        transcriber.transcribe(clip, languageWithId(c.language), CancelToken::none(), log.handler());
        // Does not leave the test, so the phases are still compared when no error was thrown.
        ADD_FAILURE() << "no error";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QString::fromUtf8(c.message));
    }
    // Preparing is reported even when the language has no model, so that failure too comes after
    // the first phase.
    EXPECT_EQ(log.phases, QList<TranscriptionPhase>{TranscriptionPhase::preparing()});
}

// The last two cases use the clip that transcribes well elsewhere, so only the language or the
// model folder can be the cause of failure. Their messages name the language without its region:
// de-DE gives "German".
INSTANTIATE_TEST_SUITE_P(
    Clips, SystemSpeechFailureTest,
    ::testing::Values(
        FailureCase{"ClipWithoutAudio", [](const QString &) { return MediaFixtures::h264Silent(); }, "en-US", false,
                    "This clip has no audio to make subtitles from."},
        FailureCase{"NotMedia", [](const QString &folder) { return MediaFixtures::notMedia(folder); }, "en-US",
                    false, "Pellovane couldn't read this clip's audio."},
        FailureCase{"LanguageWithoutModel", [](const QString &) { return SpokenSentence::videoClip(); }, "de-DE",
                    false, "The system speech engine can't recognise German on this computer."},
        FailureCase{"NoModelInstalled", [](const QString &) { return SpokenSentence::videoClip(); }, "en-US", true,
                    "The system speech engine can't recognise English on this computer."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SystemSpeechTranscriberTest, CancelWhileRecognisingStopsWithNoFurtherPhase)
{
    const QString clip = SpokenSentence::videoClip();
    ASSERT_FALSE(clip.isEmpty());
    CancelToken cancel;
    PhaseLog log;
    const TranscriptionPhaseHandler record = log.handler();
    // The handler records a phase before it cancels, so the phase that triggers the cancel is
    // itself in the log. Waiting for a fraction above 0.2 gets past the audio's fifth and into
    // recognition; preparing has no fraction and counts as 0.
    EXPECT_THROW(SystemSpeechTranscriber().transcribe(clip, languageWithId("en-US"), cancel,
                                                      [&](const TranscriptionPhase &phase) {
                                                          record(phase);
                                                          if (phase.fraction.value_or(0) > 0.2)
                                                              cancel.cancel();
                                                      }),
                 Cancelled);
    ASSERT_FALSE(log.phases.isEmpty());
    EXPECT_GT(*log.phases.last().fraction, 0.2);
    // Exactly one phase above 0.2 means that nothing was reported after the cancel.
    EXPECT_EQ(std::count_if(log.phases.begin(), log.phases.end(),
                            [](const TranscriptionPhase &phase) { return phase.fraction.value_or(0) > 0.2; }),
              1);
}

TEST_F(SystemSpeechTranscriberTest, AvailableWhereALanguageHasAModel)
{
    const QString none = path(QStringLiteral("no-models"));
    EXPECT_TRUE(SystemSpeechTranscriber::isAvailable());
    EXPECT_FALSE(SystemSpeechTranscriber::isAvailable(none));

    // Auto-detect counts as available because English can serve it. With an empty model folder
    // even that is refused, as the second check in the loop shows.
    const struct {
        const char *language;
        bool available;
    } cases[] = {{"auto", true}, {"en-US", true}, {"de-DE", false}, {"ja-JP", false}};
    for (const auto &c : cases) {
        EXPECT_EQ(SystemSpeechTranscriber::isAvailable(languageWithId(c.language)), c.available) << c.language;
        EXPECT_FALSE(SystemSpeechTranscriber::isAvailable(languageWithId(c.language), none)) << c.language;
    }
}

} // namespace
