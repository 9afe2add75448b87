// Where the recogniser's models are found, and which tokens of its best path are words.

#include "Platform/Speech/Internal/PocketsphinxTokens.h"
#include "Platform/Speech/PocketsphinxModel.h"
#include "Support/TestSandbox.h"

#include <gtest/gtest.h>

namespace {

// A complete model: four files of the acoustic model in the inner folder, then the language model
// and the dictionary beside it. The order matters to the test below, which compares whole lists.
const QStringList completeEnglish{"en-us/en-us/mdef",      "en-us/en-us/means", "en-us/en-us/variances",
                                  "en-us/en-us/transition_matrices", "en-us/en-us.lm.bin",
                                  "en-us/cmudict-en-us.dict"};

struct ModelCase {
    const char *name;
    QStringList files;   ///< made empty under the test's model root
    const char *language;
    bool found;
    friend void PrintTo(const ModelCase &c, std::ostream *out) { *out << c.name; }
};

class PocketsphinxModelTest : public TestSandbox, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(PocketsphinxModelTest, FindsOnlyACompleteModelOfTheLanguage)
{
    const ModelCase &c = GetParam();
    // The files have no content, so finding a model can depend only on which files are present.
    for (const QString &file : c.files)
        writeFile(QStringLiteral("models/") + file, {});
    const QString root = path(QStringLiteral("models"));

    const std::optional<PocketsphinxModel> model = PocketsphinxModel::find(QString::fromLatin1(c.language), root);
    // Must stop the test on a mismatch, because the block below dereferences the model whenever
    // one is expected.
    ASSERT_EQ(model.has_value(), c.found);
    // The condition is the file list and not c.found: with all files present and "de" asked for,
    // nothing is found, yet English is still listed as installed.
    EXPECT_EQ(PocketsphinxModel::installedLanguages(root),
              c.files == completeEnglish ? QStringList{QStringLiteral("en")} : QStringList{});
    if (c.found) {
        // The code comes back in lower case even when "EN" was asked for.
        EXPECT_EQ(model->languageCode, QStringLiteral("en"));
        EXPECT_EQ(model->acousticModelFolder, root + QStringLiteral("/en-us/en-us"));
        EXPECT_EQ(model->languageModelFile, root + QStringLiteral("/en-us/en-us.lm.bin"));
        EXPECT_EQ(model->dictionaryFile, root + QStringLiteral("/en-us/cmudict-en-us.dict"));
    }
}

// Takes one file out and keeps the order of the rest. A name that is not in the list removes
// nothing, and the case would then describe a complete model.
QStringList without(const QString &file)
{
    QStringList files = completeEnglish;
    files.removeAll(file);
    return files;
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PocketsphinxModelTest,
    ::testing::Values(ModelCase{"English", completeEnglish, "en", true},
                      ModelCase{"CodeInAnyCase", completeEnglish, "EN", true},
                      ModelCase{"NoModelForGerman", completeEnglish, "de", false},
                      ModelCase{"NothingInstalled", {}, "en", false},
                      ModelCase{"AcousticModelInPart", without("en-us/en-us/means"), "en", false},
                      ModelCase{"NoDictionary", without("en-us/cmudict-en-us.dict"), "en", false},
                      ModelCase{"NoLanguageModel", without("en-us/en-us.lm.bin"), "en", false}),
    [](const auto &info) { return std::string(info.param.name); });

// A number in brackets marks another pronunciation in the dictionary and is cut off, whatever its
// number of digits: "the(12)" gives "the". Full stops and apostrophes belong to the word. Marks in
// angle or square brackets or between plus signs give no word, and neither does an empty token.
TEST(PocketsphinxTokensTest, KeepsWordsAndDropsMarks)
{
    const struct {
        const char *token;
        std::optional<QString> word;
    } cases[] = {
        {"hello", QStringLiteral("hello")},
        {"read(2)", QStringLiteral("read")},
        {"the(12)", QStringLiteral("the")},
        {"c.", QStringLiteral("c.")},
        {"you'll", QStringLiteral("you'll")},
        {"<s>", std::nullopt},
        {"</s>", std::nullopt},
        {"<sil>", std::nullopt},
        {"[NOISE]", std::nullopt},
        {"[SPEECH]", std::nullopt},
        {"++COUGH++", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PocketsphinxTokens::wordOf(QString::fromLatin1(c.token)), c.word) << c.token;
}

} // namespace
