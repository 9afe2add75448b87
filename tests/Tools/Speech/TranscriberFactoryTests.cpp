// Which engine transcribes: the "ForceWhisperEngine" setting first, then whether the system engine has a model.

#include "Tools/Speech/SystemSpeechTranscriber.h"
#include "Tools/Speech/TranscriberFactory.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Checks the choice of engine at two levels. A table puts all four combinations of setting and
// availability through TranscriberFactory::choose(), which takes both as arguments. A second test
// changes the stored setting and checks that activeEngine() and make() agree on the result.
struct Choice {
    bool forceWhisper;
    bool systemEngineAvailable;
    TranscriptionEngineKind expected;
};

class EngineChoice : public ::testing::TestWithParam<Choice> {};

TEST_P(EngineChoice, FollowsTheSettingThenAvailability)
{
    EXPECT_EQ(TranscriberFactory::choose(GetParam().forceWhisper, GetParam().systemEngineAvailable),
              GetParam().expected);
}

// The setting wins even where the system engine could run, and Whisper is also the fallback where
// it cannot.
INSTANTIATE_TEST_SUITE_P(Cases, EngineChoice,
                         ::testing::Values(Choice{true, true, TranscriptionEngineKind::whisper},
                                           Choice{true, false, TranscriptionEngineKind::whisper},
                                           Choice{false, true, TranscriptionEngineKind::speech},
                                           Choice{false, false, TranscriptionEngineKind::whisper}));

TEST(TranscriberFactoryTest, MakesTheActiveEngineAndReadsTheSettingEachTime)
{
    // Starts from an absent key, which must read as false.
    QSettings().remove(QStringLiteral("ForceWhisperEngine"));
    EXPECT_FALSE(TranscriptionDefaults::forceWhisper());
    // Worked out from this machine, so the test holds with or without a speech model installed.
    const TranscriptionEngineKind system =
        SystemSpeechTranscriber::isAvailable() ? TranscriptionEngineKind::speech : TranscriptionEngineKind::whisper;
    EXPECT_EQ(TranscriberFactory::activeEngine(), system);
    EXPECT_EQ(TranscriberFactory::make()->engineKind(), system);

    // Stored between calls in the same process, so a value cached from the first read would fail
    // the checks below.
    QSettings().setValue(QStringLiteral("ForceWhisperEngine"), true);
    EXPECT_TRUE(TranscriptionDefaults::forceWhisper());
    EXPECT_EQ(TranscriberFactory::activeEngine(), TranscriptionEngineKind::whisper);
    EXPECT_EQ(TranscriberFactory::make()->engineKind(), TranscriptionEngineKind::whisper);
    // Removed again so that later tests using the same settings do not get Whisper forced on them.
    QSettings().remove(QStringLiteral("ForceWhisperEngine"));
}

} // namespace
