/*
 * Checks the tool search from the splitting of a query to the finished groups. A query is cut into
 * lower-case words, each tool is scored against all of them, and the hits are ranked into one best
 * result, a group for the file at hand and a group of others. When the query has no words,
 * suggestions for the file's kind or the most used tools take the place of hits. The usage source
 * is passed in as a function, so the tests control it fully. Expected ids and scores depend on the
 * names, synonyms and order of the real catalogue.
 */
#include "Model/ToolCatalog.h"
#include "Model/ToolSearch.h"

#include <gtest/gtest.h>

namespace {

// The lookup is dereferenced unchecked, so the id must be one the catalogue holds.
Tool toolNamed(const char *id)
{
    return *ToolCatalog::tool(QString::fromUtf8(id));
}

QStringList idsOf(const QList<ToolSearch::Result> &results)
{
    QStringList ids;
    for (const ToolSearch::Result &result : results)
        ids.append(result.id());
    return ids;
}

// Returns nothing whatever the limit, which keeps usage out of the results that are compared.
ToolSearch::MostUsedTools noUsage()
{
    return [](int) { return QList<Tool>{}; };
}

TEST(ToolSearchWords, SplitsOnEverythingButLettersAndNumbers)
{
    EXPECT_EQ(ToolSearch::words(QString::fromUtf8("HEIC→JPG, 9:16")), (QStringList{"heic", "jpg", "9", "16"}));
    // The underscore and the emoji part words just as spaces do, and lower-casing also covers
    // accented letters.
    EXPECT_EQ(ToolSearch::words(QString::fromUtf8("  Ünïcode_ÉTÉ 🎬clip ")), (QStringList{"ünïcode", "été", "clip"}));
    // A query of separators alone gives no words, and search then treats it as an empty query.
    EXPECT_TRUE(ToolSearch::words(QStringLiteral(" ,.;  ")).isEmpty());
}

// A name that several tools share gets its category added, in the singular for images: "Compress"
// becomes "Compress Image". A name that is already unique, such as "Merge", stays as it is.
TEST(ToolSearchTitle, SharedNamesTakeTheirCategory)
{
    EXPECT_EQ(ToolSearch::title(toolNamed("video.compress")), QStringLiteral("Compress Video"));
    EXPECT_EQ(ToolSearch::title(toolNamed("image.compress")), QStringLiteral("Compress Image"));
    EXPECT_EQ(ToolSearch::title(toolNamed("pdf.compress")), QStringLiteral("Compress PDF"));
    EXPECT_EQ(ToolSearch::title(toolNamed("audio.trim")), QStringLiteral("Trim Audio"));
    EXPECT_EQ(ToolSearch::title(toolNamed("video.merge")), QStringLiteral("Merge"));
    EXPECT_EQ(ToolSearch::title(toolNamed("ai.transcribe")), QStringLiteral("Transcribe"));
}

// One tool scored against ready-made words, which are passed to score directly and so must already
// be in lower case.
struct ScoreCase {
    const char *name;
    const char *tool;
    QStringList words;
    std::optional<int> total; // nothing: the tool is dropped
    std::optional<QString> matched;
    // GoogleTest prints parameters through this, so a failure shows the case name in place of the
    // raw contents.
    friend void PrintTo(const ScoreCase &c, std::ostream *os) { *os << c.name; }
};

class ToolSearchScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ToolSearchScore, MarksEachWord)
{
    const ScoreCase &c = GetParam();
    const std::optional<ToolSearch::Score> score = ToolSearch::score(toolNamed(c.tool), c.words);
    // A dropped tool has no score at all, not a score of zero, so there is nothing further to
    // compare.
    if (!c.total) {
        EXPECT_EQ(score, std::nullopt);
        return;
    }
    ASSERT_TRUE(score);
    EXPECT_EQ(score->total, *c.total);
    EXPECT_EQ(score->matched, c.matched);
}

// Each word earns the mark of its best rule, and the marks are added up: 100 for the exact title,
// 90 for an equal synonym, 80 for a title prefix, 70 for a synonym prefix, 60 for a title part and
// 40 for a kind or category word. So "smaller" and "discord" give 90 + 90 = 180, and the first
// synonym is the one reported. A single word without a mark drops the tool. Synonym prefixes need
// three letters: "shr" finds "shrink", "sh" does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolSearchScore,
    ::testing::Values(
        // The equal synonym (90) beats the title prefix (80); "video" is a title part (60).
        ScoreCase{"EqualSynonymBeatsTitlePrefix", "video.compress", {"compress", "video"}, 150,
                  QStringLiteral("compress")},
        ScoreCase{"OtherWordMissingDropsTool", "image.compress", {"compress", "video"}, std::nullopt, std::nullopt},
        ScoreCase{"EqualSynonymOnly", "video.compress", {"whatsapp"}, 90, QStringLiteral("whatsapp")},
        // A one-word title reached exactly earns 100 and the equal synonym is then not recorded.
        ScoreCase{"ExactTitle", "video.speed", {"speed"}, 100, std::nullopt},
        ScoreCase{"TitlePartOfTwoLetters", "video.compress", {"vi"}, 60, std::nullopt},
        ScoreCase{"KindWordOfTwoLetters", "video.gif", {"vi"}, 40, std::nullopt},
        ScoreCase{"ShortWordNeverReachesSynonymPrefix", "video.compress", {"sh"}, std::nullopt, std::nullopt},
        ScoreCase{"SynonymPrefixOfThreeLetters", "video.compress", {"shr"}, 70, QStringLiteral("shrink")},
        // Several-word synonyms are only reached by their prefix.
        ScoreCase{"SeveralWordSynonymByPrefix", "video.compress", {"reduce"}, 70, QStringLiteral("reduce size")},
        ScoreCase{"RepeatedWordsCountTwice", "video.compress", {"video", "video"}, 120, std::nullopt},
        ScoreCase{"FirstMatchedSynonymWins", "video.compress", {"smaller", "discord"}, 180, QStringLiteral("smaller")},
        // The title prefix (80) stops the synonym prefix rule; the title "make gif" begins with "mak".
        ScoreCase{"TitlePrefixStopsSynonymPrefix", "video.gif", {"mak"}, 80, std::nullopt},
        ScoreCase{"TitlePrefixWithEqualSynonym", "pdf.password", {"lock"}, 90, QStringLiteral("lock")},
        ScoreCase{"TitlePartWithEqualSynonym", "pdf.password", {"unlock"}, 90, QStringLiteral("unlock")},
        ScoreCase{"CategoryNameIsAMatchWord", "ai.upscale", {"on"}, 40, std::nullopt},
        ScoreCase{"NothingMatches", "video.compress", {"zzz"}, std::nullopt, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// A query, the kind of the file at hand if there is one, and the groups it must produce. The id
// lists are compared whole, so they fix the order as well as the members.
struct SearchCase {
    const char *name;
    QString query;
    std::optional<FileKind> kind;
    QString best; // empty: no best
    // Only compared when a best tool is expected.
    QString bestReason;
    QStringList alsoForFile;
    QStringList other;
    friend void PrintTo(const SearchCase &c, std::ostream *os) { *os << c.name; }
};

class ToolSearchGroups : public ::testing::TestWithParam<SearchCase> {};

TEST_P(ToolSearchGroups, RanksAndGroups)
{
    const SearchCase &c = GetParam();
    // The raw query goes in here; search does the splitting itself.
    const ToolSearch::Groups groups = ToolSearch::search(c.query, c.kind, noUsage());
    if (c.best.isEmpty()) {
        EXPECT_FALSE(groups.best);
    } else {
        ASSERT_TRUE(groups.best);
        EXPECT_EQ(groups.best->id(), c.best);
        EXPECT_EQ(groups.best->reason, c.bestReason);
        EXPECT_EQ(groups.best->title, ToolSearch::title(groups.best->tool));
    }
    EXPECT_EQ(idsOf(groups.alsoForFile), c.alsoForFile);
    EXPECT_EQ(idsOf(groups.other), c.other);
    // The file's group holds up to five entries when the query has no words, and up to three next
    // to real hits.
    EXPECT_LE(groups.alsoForFile.size(), ToolSearch::words(c.query).isEmpty() ? 5 : 3);
    // The other group is shorter when a kind is given: four entries against six.
    EXPECT_LE(groups.other.size(), c.kind ? 4 : 6);
}

// "smal" begins "smaller" in three compressors, which tie and keep catalogue order. With the PDF
// kind the bonus puts pdf.compress first; the PDF suggestions are then pages, compress, ocr,
// chatPdf and password, and skipping the best tool and stopping at three leaves pages, ocr and
// chatPdf. Suggestions never rescue a query without hits. The reason names the whole synonym, yet
// keeps the user's spelling for a word typed in full, as in "WhatsApp".
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolSearchGroups,
    ::testing::Values(
        SearchCase{"WhatsApp", QStringLiteral("WhatsApp"), std::nullopt, "video.compress",
                   QString::fromUtf8("Matches “WhatsApp”: fits under 16 MB"), {}, {}},
        SearchCase{"CompressVideo", QStringLiteral("compress video"), std::nullopt, "video.compress",
                   QString::fromUtf8("Matches “compress”"), {}, {}},
        SearchCase{"ExactTitleGivesSummary", QStringLiteral("Speed"), std::nullopt, "video.speed",
                   QStringLiteral("Speed a video up or slow it down."), {}, {}},
        SearchCase{"OneUnmatchedWordDropsEverything", QStringLiteral("compress zzz"), std::nullopt, {}, {}, {}, {}},
        SearchCase{"NoMatchWithKindAddsNoSuggestions", QStringLiteral("zzz"), FileKind::pdf, {}, {}, {}, {}},
        // "Video Chapters & Description" begins with "vi" (80); four shared titles end in "Video" (60); then
        // video tools reached by the kind word (40), in catalogue order; six at most.
        SearchCase{"ShortWordWithoutKind", QStringLiteral("vi"), std::nullopt, "ai.videoChapters",
                   QStringLiteral("Generate chapters and a description for a video."), {},
                   {"video.compress", "video.convert", "video.trim", "video.watermark", "video.gif",
                    "video.subtitles"}},
        SearchCase{"EqualScoresKeepCatalogueOrder", QStringLiteral("smal"), std::nullopt, "video.compress",
                   QString::fromUtf8("Matches “smaller”"), {}, {"image.compress", "pdf.compress"}},
        // The bonus lifts the PDF compressor; the other hits do not take PDFs, so the suggestions fill the
        // file's group, skipping the best tool.
        SearchCase{"KindBonusAndSuggestions", QStringLiteral("smal"), FileKind::pdf, "pdf.compress",
                   QString::fromUtf8("Matches “smaller”: shrinks the file"), {"pdf.pages", "pdf.ocr", "ai.chatPdf"},
                   {"video.compress", "image.compress"}},
        SearchCase{"RankedBeforeSuggested", QStringLiteral("convert"), FileKind::image, "image.convert",
                   QString::fromUtf8("Matches “convert”"), {"pdf.imagesToPdf", "image.compress", "ai.removeBg"},
                   {"video.convert", "audio.convert"}},
        SearchCase{"HeicDetail", QStringLiteral("HEIC"), FileKind::image, "image.convert",
                   QString::fromUtf8("Matches “HEIC”: converts to JPG"),
                   {"image.compress", "ai.removeBg", "image.resize"}, {}},
        SearchCase{"UnlockDetail", QStringLiteral("unlock"), std::nullopt, "pdf.password",
                   QString::fromUtf8("Matches “unlock”: removes a password"), {}, {}},
        SearchCase{"EmptyQueryWithKindListsSuggestions", QStringLiteral(" -- "), FileKind::pdf, {}, {},
                   {"pdf.pages", "pdf.compress", "pdf.ocr", "ai.chatPdf", "pdf.password"}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ToolSearchGroupsTest, KindGroupsAreCappedAndDisjoint)
{
    // "video" reaches every tool that takes videos and a few more; with the video kind none of those may
    // fall into the other group.
    const ToolSearch::Groups groups = ToolSearch::search(QStringLiteral("video"), FileKind::video, noUsage());
    ASSERT_TRUE(groups.best);
    EXPECT_EQ(groups.alsoForFile.size(), 3);
    // A tool that takes the kind but finds no room among the three is left out and not moved to
    // the other group.
    for (const ToolSearch::Result &result : groups.other)
        EXPECT_FALSE(result.tool.acceptedKinds.contains(FileKind::video)) << result.id().toStdString();
    QStringList all = idsOf(groups.all());
    EXPECT_EQ(all.first(), groups.best->id());
    // Removing duplicates shortens the list only if some tool sits in two groups, so an unchanged
    // size shows that the groups are disjoint.
    all.removeDuplicates();
    EXPECT_EQ(all.size(), groups.all().size());
}

TEST(ToolSearchGroupsTest, EmptyQueryWithoutKindListsTheMostUsedTools)
{
    // Starts at a value no request would use, so it also shows whether the function was called at
    // all.
    int askedFor = -1;
    const QList<Tool> used{toolNamed("pdf.ocr"), toolNamed("image.resize")};
    const ToolSearch::Groups groups = ToolSearch::search(QStringLiteral("  !? "), std::nullopt, [&](int limit) {
        askedFor = limit;
        return used;
    });
    // The limit asked for equals the size of the file's group for a query without words.
    EXPECT_EQ(askedFor, 5);
    EXPECT_FALSE(groups.best);
    EXPECT_TRUE(groups.other.isEmpty());
    // The most used tools land in the file's group even though there is no file, in the order the
    // function returned them, and a shorter list than asked for is not filled up.
    ASSERT_EQ(groups.alsoForFile.size(), 2);
    EXPECT_EQ(groups.alsoForFile.at(0).id(), QStringLiteral("pdf.ocr"));
    EXPECT_EQ(groups.alsoForFile.at(0).reason, QStringLiteral("Make a scanned PDF searchable with OCR."));
    EXPECT_EQ(groups.alsoForFile.at(1).title, QStringLiteral("Resize"));
}

TEST(ToolSearchGroupsTest, SuggestedEntriesExplainThemselvesWithTheirSummary)
{
    const ToolSearch::Groups groups = ToolSearch::search(QStringLiteral("heic"), FileKind::image, noUsage());
    // image.convert is the best hit for "heic" and is skipped among the suggestions, so the group
    // begins with the next one, image.compress.
    ASSERT_EQ(groups.alsoForFile.size(), 3);
    EXPECT_EQ(groups.alsoForFile.at(0).title, QStringLiteral("Compress Image"));
    // A suggested tool matched no word, so its reason is the summary and not a "Matches" text.
    EXPECT_EQ(groups.alsoForFile.at(0).reason, QStringLiteral("Compress a photo to a target size."));
}

} // namespace
