// The values that cross the transcriber interface: the fixed language list and the engine kinds' string form.

#include "Tools/Speech/TranscriptionEngineKind.h"
#include "Tools/Speech/TranscriptionLanguage.h"

#include <gtest/gtest.h>

// Pins the contents and order of the language list, what makes two languages equal, and the exact
// strings that stand for the engine kinds. Other tests look languages up by these ids.
TEST(TranscriptionLanguageTest, CommonListIsAutoThenNineLocales)
{
    const QList<TranscriptionLanguage> &languages = TranscriptionLanguage::common();
    ASSERT_EQ(languages.size(), 10);
    EXPECT_EQ(languages.first().id, QStringLiteral("auto"));
    EXPECT_EQ(languages.first().label, QStringLiteral("Auto-detect"));
    EXPECT_FALSE(languages.first().localeIdentifier.has_value());
    for (qsizetype i = 1; i < languages.size(); ++i) {
        // Apart from auto-detect, which has no locale, the id doubles as the locale identifier.
        EXPECT_EQ(languages.at(i).localeIdentifier, languages.at(i).id) << i;
        // From the third entry on, a label gives the English name and then the language's own
        // name; the second entry is exempt.
        if (i >= 2) {
            EXPECT_TRUE(languages.at(i).label.contains(QStringLiteral(" · "))) << i;
        }
    }
    EXPECT_EQ(languages.at(8).label, QStringLiteral("Japanese · 日本語"));
    EXPECT_EQ(languages.last().id, QStringLiteral("zh-CN"));
}

// Two values with the same id but different labels are not equal.
TEST(TranscriptionLanguageTest, EqualityCoversTheLabel)
{
    const TranscriptionLanguage english = TranscriptionLanguage::common().at(1);
    TranscriptionLanguage relabelled = english;
    relabelled.label = QStringLiteral("Englisch");
    EXPECT_NE(english, relabelled);
    EXPECT_EQ(english, TranscriptionLanguage::common().at(1));
}

// The match is case-sensitive, and an unknown string gives no value rather than a default engine.
TEST(TranscriptionEngineKindTest, BuiltOnlyFromItsExactString)
{
    EXPECT_EQ(transcriptionEngineKindFrom(QStringLiteral("whisper")), TranscriptionEngineKind::whisper);
    EXPECT_EQ(transcriptionEngineKindFrom(QStringLiteral("speech")), TranscriptionEngineKind::speech);
    EXPECT_FALSE(transcriptionEngineKindFrom(QStringLiteral("Whisper")).has_value());
    EXPECT_FALSE(transcriptionEngineKindFrom(QString()).has_value());
    EXPECT_EQ(toString(TranscriptionEngineKind::whisper), QStringLiteral("whisper"));
}
