/*
 * Checks how tool usage is counted in a settings file and turned into a list of the most used
 * tools. Each test records identifiers through a ToolUsage that works on an INI file in the
 * sandbox, then reads back the raw counts and the ranking. The two can differ: counts keep any
 * identifier, while the ranking lists only available tools and fills up with unused ones in
 * catalogue order. Stored values of the wrong shape are tried as well.
 */
#include "App/ToolUsage.h"

#include "Model/ToolCatalog.h"

#include "Support/TestSandbox.h"
#include "Support/ToolLists.h"

#include <QSettings>

namespace {

using ToolLists::idsOf;

class ToolUsageTest : public TestSandbox {
protected:
    QString settingsPath() const { return path(QStringLiteral("settings.ini")); }

    // Must stay above usage, which is built from it: members are initialized in the order they are
    // declared. Both are made in the constructor, so path() has to work before SetUp() runs.
    QSettings settings{settingsPath(), QSettings::IniFormat};
    ToolUsage usage{settings};
};

// With every count at zero all tools tie, so catalogue order decides alone.
TEST_F(ToolUsageTest, WithoutCountsTheFirstAvailableToolsLead)
{
    EXPECT_TRUE(usage.counts().isEmpty());
    EXPECT_EQ(idsOf(usage.topTools(4)), (QStringList{"video.compress", "video.convert", "video.trim", "video.gif"}));
    EXPECT_TRUE(usage.topTools(0).isEmpty());
}

TEST_F(ToolUsageTest, MostUsedFirstAndTiesKeepCatalogueOrder)
{
    usage.record(QStringLiteral("pdf.ocr"));
    usage.record(QStringLiteral("image.resize"));
    usage.record(QStringLiteral("pdf.ocr"));
    // Two uses put pdf.ocr first and one use puts image.resize second; the other two places go to
    // tools with no count, in catalogue order.
    EXPECT_EQ(idsOf(usage.topTools(4)),
              (QStringList{"pdf.ocr", "image.resize", "video.compress", "video.convert"}));

    // A tie is broken by catalogue order, whichever tool was used last.
    usage.record(QStringLiteral("ai.upscale"));
    usage.record(QStringLiteral("video.gif"));
    // The last three tie at one use each. video.gif was used last but leads them because the
    // catalogue lists it first.
    EXPECT_EQ(idsOf(usage.topTools(4)), (QStringList{"pdf.ocr", "video.gif", "image.resize", "ai.upscale"}));

    const QHash<QString, qint64> counts = usage.counts();
    EXPECT_EQ(counts.value(QStringLiteral("pdf.ocr")), 2);
    EXPECT_EQ(counts.value(QStringLiteral("video.gif")), 1);
    // Only the recorded tools are stored, not the unused ones that filled the list.
    EXPECT_EQ(counts.size(), 4);
}

TEST_F(ToolUsageTest, PlannedAndUnknownToolsAreKeptButNeverListed)
{
    for (int i = 0; i < 3; ++i) {
        usage.record(QStringLiteral("pdf.sign"));
        usage.record(QStringLiteral("no.such.tool"));
    }
    EXPECT_EQ(usage.counts().value(QStringLiteral("pdf.sign")), 3);
    EXPECT_EQ(usage.counts().value(QStringLiteral("no.such.tool")), 3);
    // Asking for more than there are returns every available tool. The only counts belong to tools
    // that are not listed, so the order is still the catalogue's.
    const QList<Tool> all = usage.topTools(100);
    EXPECT_EQ(all.size(), 40);
    EXPECT_EQ(idsOf(all), idsOf(ToolCatalog::builtTools()));
}

TEST_F(ToolUsageTest, CountsSurviveANewSettingsObject)
{
    usage.record(QStringLiteral("audio.trim"));
    usage.record(QStringLiteral("audio.trim"));
    // QSettings delays its writes, so the counts are pushed to the file before a second object
    // opens it.
    settings.sync();

    QSettings reopened(settingsPath(), QSettings::IniFormat);
    const ToolUsage again(reopened);
    EXPECT_EQ(again.counts().value(QStringLiteral("audio.trim")), 2);
    EXPECT_EQ(again.topTools(1).first().id, QStringLiteral("audio.trim"));
}

struct StoredCase {
    const char *name;
    QVariant stored;
    // GoogleTest finds this function by itself and prints the name in its messages, where it would
    // otherwise dump the bytes of the struct.
    friend void PrintTo(const StoredCase &c, std::ostream *os) { *os << c.name; }
};

class ToolUsageUnreadable : public ToolUsageTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(ToolUsageUnreadable, ReadsAsNoCountsAndIsReplacedOnTheNextRecord)
{
    // Stored past ToolUsage, which was built earlier, so it has to read the value when asked and
    // not at construction.
    settings.setValue(ToolUsage::countsKey(), GetParam().stored);
    EXPECT_TRUE(usage.counts().isEmpty());
    EXPECT_EQ(usage.topTools(1).first().id, QStringLiteral("video.compress"));

    usage.record(QStringLiteral("pdf.ocr"));
    const QHash<QString, qint64> counts = usage.counts();
    // The bad value is replaced as a whole. In the case MapWithTextCount even the valid count of 4
    // for video.trim is gone, which leaves pdf.ocr with 1.
    EXPECT_EQ(counts, (QHash<QString, qint64>{{QStringLiteral("pdf.ocr"), 1}}));
}

// The last two cases are maps, as expected, but with a count that is not a whole number: the text
// "3" and the fraction 2.5. One such entry is enough to make the whole map unreadable.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolUsageUnreadable,
    ::testing::Values(StoredCase{"String", QStringLiteral("pdf.ocr")}, StoredCase{"Number", 7},
                      StoredCase{"List", QVariantList{1, 2}},
                      StoredCase{"MapWithTextCount", QVariantMap{{QStringLiteral("video.trim"), 4},
                                                                 {QStringLiteral("pdf.ocr"), QStringLiteral("3")}}},
                      StoredCase{"MapWithFractionalCount", QVariantMap{{QStringLiteral("video.trim"), 2.5}}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
