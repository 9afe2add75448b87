/*
 * Checks language detection on short samples and the comparison of language codes. Both are
 * table-driven: detectLanguage must return a code, or no value when the sample gives too little to
 * go on, and sameLanguage must give the expected answer with its arguments in either order.
 */
#include "Platform/Language/LanguageDetection.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using LanguageDetection::detectLanguage;
using LanguageDetection::sameLanguage;

struct DetectCase {
    const char *name;
    QString sample;
    // Empty when detection is expected to decline instead of guessing.
    std::optional<QString> expected;
};

class Detect : public ::testing::TestWithParam<DetectCase> {};

TEST_P(Detect, NamesTheSamplesLanguageAsABcp47Code)
{
    EXPECT_EQ(detectLanguage(GetParam().sample), GetParam().expected) << GetParam().sample.toStdString();
}

// The two Chinese samples are the same text in both scripts, so only the characters tell zh-Hans
// from zh-Hant. The emoji takes two UTF-16 units, so QString's length would overstate the
// nineteen-character sample. The digits run to 32 characters and still get no answer, so length
// alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Samples, Detect,
    ::testing::Values(
        DetectCase{"english", QStringLiteral("The quarterly report shows that sales grew in every region this year."),
                   QStringLiteral("en")},
        DetectCase{"portuguese",
                   QStringLiteral("O relatório trimestral mostra que as vendas cresceram em todas as regiões este ano."),
                   QStringLiteral("pt")},
        DetectCase{"simplifiedChinese",
                   QStringLiteral("季度报告显示，今年每个地区的销售额都有所增长。我们将继续扩大业务并提高服务质量。"),
                   QStringLiteral("zh-Hans")},
        DetectCase{"traditionalChinese",
                   QStringLiteral("季度報告顯示，今年每個地區的銷售額都有所增長。我們將繼續擴大業務並提高服務質量。"),
                   QStringLiteral("zh-Hant")},
        // 19 user-perceived characters (the accented letters and the emoji count once each): too short.
        DetectCase{"nineteenCharacters", QStringLiteral("Café crème brûlée 👍"), std::nullopt},
        DetectCase{"digitsOnly", QStringLiteral("1234567890 1234567890 1234567890"), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SameLanguage, ComparesLanguagesAndScriptsButNotRegions)
{
    // A script counts only when both codes name one: zh matches zh-Hant, but zh-Hant does not
    // match zh-Hans. Two empty codes match each other, while an empty code does not match en.
    const struct {
        QString a;
        QString b;
        bool same;
    } cases[] = {
        {QStringLiteral("pt"), QStringLiteral("pt-BR"), true},
        {QStringLiteral("zh-Hant"), QStringLiteral("zh-Hans"), false},
        {QStringLiteral("zh"), QStringLiteral("zh-Hant"), true},
        {QStringLiteral("zh-Hans"), QStringLiteral("zh-Hans"), true},
        {QStringLiteral("en"), QStringLiteral("es"), false},
        {QStringLiteral("sr-Latn"), QStringLiteral("sr-Cyrl"), false},
        {QString(), QString(), true},
        {QString(), QStringLiteral("en"), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sameLanguage(c.a, c.b), c.same) << c.a.toStdString() << " / " << c.b.toStdString();
        // Repeats the comparison with the arguments swapped, since the rule must not depend on
        // which code comes first.
        EXPECT_EQ(sameLanguage(c.b, c.a), c.same) << c.b.toStdString() << " / " << c.a.toStdString();
    }
}

} // namespace
