/*
 * Pins the contents of the tool catalogue: its categories, its rows and the lists drawn from them.
 * Most checks reduce a list of tools to its ids and compare the whole sequence, so a tool that is
 * added, dropped or moved shows up as a difference in order as well as in number. Lists by kind
 * follow the catalogue, while suggestions have an order of their own. Adding a row or finishing a
 * planned tool therefore means updating the counts and the id lists here together.
 */
#include "Model/ToolCatalog.h"
#include "Model/ToolCategory.h"
#include "Support/ToolLists.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using ToolLists::idsOf;

// The kind is handed in and not worked out from the name, and no file is created under the path.
// That is enough for contextualName, which is given these items in place of real files.
FileItem itemOf(FileKind kind, const QString &name)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/tmp/") + name), kind, 1);
}

TEST(ToolCategoryTest, CasesCarryTheirTexts)
{
    // One expected category with its texts. The index is the keyboard position, which starts at 1
    // while the list of cases starts at 0.
    struct Row {
        ToolCategory category;
        const char *raw, *label, *symbol;
        int index;
    };
    // The rows stand in the order allCases must return, because the loop compares the two by
    // position.
    const Row rows[] = {{ToolCategory::video, "video", "Video", "film", 1},
                        {ToolCategory::audio, "audio", "Audio", "waveform", 2},
                        {ToolCategory::images, "images", "Images", "photo", 3},
                        {ToolCategory::pdf, "pdf", "PDF", "doc.text", 4},
                        {ToolCategory::ai, "ai", "On-device AI", "cpu", 5}};
    // Has to stop the test on a mismatch, since the loop below reads five entries by index.
    ASSERT_EQ(ToolCategories::allCases().size(), 5);
    for (int i = 0; i < 5; ++i) {
        const Row &row = rows[i];
        EXPECT_EQ(ToolCategories::allCases().at(i), row.category);
        EXPECT_EQ(ToolCategories::toString(row.category), QString::fromUtf8(row.raw));
        EXPECT_EQ(ToolCategories::fromString(QString::fromUtf8(row.raw)), row.category);
        EXPECT_EQ(ToolCategories::displayName(row.category), QString::fromUtf8(row.label));
        EXPECT_EQ(ToolCategories::tileSymbol(row.category), QString::fromUtf8(row.symbol));
        EXPECT_EQ(ToolCategories::keyboardIndex(row.category), row.index);
    }
    // Parsing is case sensitive: "images" is the raw value, and "Images" is only the display name.
    EXPECT_EQ(ToolCategories::fromString(QStringLiteral("Images")), std::nullopt);
}

TEST(ToolCatalogTest, HoldsFortyFiveRowsOfWhichFortyAreBuilt)
{
    const QList<Tool> &all = ToolCatalog::all();
    // Stops here on a wrong size, so that last() is not called on an empty list.
    ASSERT_EQ(all.size(), 45);
    EXPECT_EQ(all.last().id, QStringLiteral("ai.videoChapters"));
    ASSERT_EQ(ToolCatalog::builtTools().size(), 40);
    EXPECT_EQ(ToolCatalog::builtTools().first().id, QStringLiteral("video.compress"));

    QSet<QString> ids;
    for (const Tool &tool : all) {
        // The id is looked up before it is inserted; the other way round every row would report
        // itself as a duplicate.
        EXPECT_FALSE(ids.contains(tool.id)) << tool.id.toStdString();
        ids.insert(tool.id);
        EXPECT_FALSE(tool.acceptedKinds.empty()) << tool.id.toStdString();
        EXPECT_FALSE(tool.synonyms.isEmpty()) << tool.id.toStdString();
        // ToolSearch::words yields lower-case words, and synonyms are held in the same form to be
        // compared with them.
        for (const QString &synonym : tool.synonyms)
            EXPECT_EQ(synonym, synonym.toLower()) << tool.id.toStdString();
    }
    // The five category counts add up to the whole catalogue: 14 + 4 + 5 + 9 + 13 = 45, so planned
    // tools are included here.
    EXPECT_EQ(idsOf(ToolCatalog::tools(ToolCategory::video)).size(), 14);
    EXPECT_EQ(idsOf(ToolCatalog::tools(ToolCategory::audio)).size(), 4);
    EXPECT_EQ(idsOf(ToolCatalog::tools(ToolCategory::images)).size(), 5);
    EXPECT_EQ(idsOf(ToolCatalog::tools(ToolCategory::pdf)).size(), 9);
    EXPECT_EQ(idsOf(ToolCatalog::tools(ToolCategory::ai)).size(), 13);

    // Collects the rows that are not built yet, in catalogue order. There are five of them, which
    // is the gap between the 45 rows and the 40 built tools.
    QStringList planned;
    for (const Tool &tool : all) {
        if (!tool.isAvailable)
            planned.append(tool.id);
    }
    EXPECT_EQ(planned,
              (QStringList{"video.removeSilences", "audio.record", "audio.cleanup", "pdf.redact", "pdf.sign"}));
}

TEST(ToolCatalogTest, RowsKeepTheirTexts)
{
    const std::optional<Tool> watermark = ToolCatalog::tool(QStringLiteral("video.watermark"));
    ASSERT_TRUE(watermark);
    EXPECT_EQ(watermark->name, QStringLiteral("Watermark"));
    EXPECT_EQ(watermark->symbol, QStringLiteral("drop"));
    EXPECT_EQ(watermark->category, ToolCategory::video);
    EXPECT_EQ(watermark->summary, QStringLiteral("Add a watermark to a video."));
    EXPECT_EQ(watermark->synonyms, (QStringList{"watermark", "logo", "brand", "stamp"}));
    // The accepted kinds reach beyond the category: this video tool takes images too, and so it
    // also appears in the image list further down.
    EXPECT_EQ(watermark->acceptedKinds, (FileKindSet{FileKind::video, FileKind::image}));

    const std::optional<Tool> receipts = ToolCatalog::tool(QStringLiteral("ai.receiptsToSheet"));
    ASSERT_TRUE(receipts);
    EXPECT_EQ(receipts->name, QString::fromUtf8("Receipts → Spreadsheet"));
    EXPECT_EQ(receipts->requirement, ToolRequirement::languageModel);
    EXPECT_EQ(ToolCatalog::tool(QStringLiteral("pdf.imagesToPdf"))->name, QString::fromUtf8("Images ↔ PDF"));
    EXPECT_EQ(ToolCatalog::tool(QStringLiteral("ai.transcribe"))->summary,
              QStringLiteral("Turn speech into text, on your computer."));
    EXPECT_EQ(ToolCatalog::tool(QStringLiteral("ai.translate"))->requirement, ToolRequirement::translationEngine);
    EXPECT_EQ(ToolCatalog::tool(QStringLiteral("ai.summarize"))->acceptedKinds,
              (FileKindSet{FileKind::video, FileKind::audio, FileKind::pdf, FileKind::document}));
}

TEST(ToolCatalogTest, LooksUpByExactIdentifier)
{
    EXPECT_TRUE(ToolCatalog::tool(QStringLiteral("video.compress")));
    EXPECT_FALSE(ToolCatalog::tool(QStringLiteral("video.unknown")));
    // An empty id finds nothing, just like an unknown one, and a different letter case is a
    // different id.
    EXPECT_FALSE(ToolCatalog::tool(QString()));
    EXPECT_FALSE(ToolCatalog::tool(QStringLiteral("Video.Compress")));
}

TEST(ToolCatalogTest, ListsByKindAndCategoryInCatalogueOrder)
{
    EXPECT_EQ(idsOf(ToolCatalog::tools(FileKind::document)), (QStringList{"ai.translate", "ai.summarize"}));
    // Lists by kind go by what a tool accepts, not by its category, so video.replaceAudio comes
    // before the audio tools.
    EXPECT_EQ(idsOf(ToolCatalog::listed(FileKind::audio, ToolCatalog::listsPlannedTools)),
              (QStringList{"video.replaceAudio", "audio.trim", "audio.convert", "ai.transcribe", "ai.summarize",
                           "ai.meetingNotes"}));
    EXPECT_EQ(idsOf(ToolCatalog::tools(FileKind::image)),
              (QStringList{"video.watermark", "image.convert", "image.compress", "image.resize",
                           "image.stripMetadata", "image.watermark", "pdf.imagesToPdf", "pdf.watermark", "ai.removeBg",
                           "ai.smartRename", "ai.blurFaces", "ai.scanToPdf", "ai.findDuplicates", "ai.upscale",
                           "ai.receiptsToSheet"}));
    // The flag decides whether planned tools are listed. Of the 14 video tools only
    // video.removeSilences is planned, which leaves 13 without it.
    EXPECT_EQ(ToolCatalog::listed(ToolCategory::video, true).size(), 14);
    EXPECT_EQ(ToolCatalog::listed(ToolCategory::video, false).size(), 13);
    EXPECT_FALSE(idsOf(ToolCatalog::listed(ToolCategory::video, false)).contains("video.removeSilences"));
}

TEST(ToolCatalogTest, ContextualNameMergesOnlyForSeveralPdfs)
{
    const Tool pages = *ToolCatalog::tool(QStringLiteral("pdf.pages"));
    const Tool merge = *ToolCatalog::tool(QStringLiteral("video.merge"));
    // The two lists separate the number of PDFs from the number of files: the second holds four
    // files but a single PDF, and so must not turn the page editor into a merge.
    const QList<FileItem> twoPdfs{itemOf(FileKind::pdf, "a.pdf"), itemOf(FileKind::pdf, "b.pdf")};
    const QList<FileItem> onePdfThreeImages{itemOf(FileKind::pdf, "a.pdf"), itemOf(FileKind::image, "1.png"),
                                            itemOf(FileKind::image, "2.png"), itemOf(FileKind::image, "3.png")};
    EXPECT_EQ(ToolCatalog::contextualName(pages, twoPdfs), QStringLiteral("Merge PDFs"));
    EXPECT_EQ(ToolCatalog::contextualName(pages, onePdfThreeImages), QStringLiteral("Page editor"));
    // With no files at all the tool keeps its own name.
    EXPECT_EQ(ToolCatalog::contextualName(pages, {}), QStringLiteral("Page editor"));
    // The files alone are not enough to change a name: two PDFs leave this other tool as it is.
    EXPECT_EQ(ToolCatalog::contextualName(merge, twoPdfs), QStringLiteral("Merge"));
}

// Suggestions are ranked by hand and not by catalogue position. For images ai.removeBg comes
// before image.resize, while the catalogue lists them the other way round. ToolSearch fills its
// groups from these lists, so a change here also moves the results expected in the search tests.
TEST(ToolCatalogTest, SuggestionsFollowTheirFixedOrder)
{
    EXPECT_EQ(idsOf(ToolCatalog::suggested(FileKind::document)), (QStringList{"ai.translate", "ai.summarize"}));
    EXPECT_EQ(idsOf(ToolCatalog::suggested(FileKind::pdf)),
              (QStringList{"pdf.pages", "pdf.compress", "pdf.ocr", "ai.chatPdf", "pdf.password"}));
    EXPECT_EQ(idsOf(ToolCatalog::suggested(FileKind::video)),
              (QStringList{"video.compress", "video.trim", "video.gif", "video.subtitles"}));
    EXPECT_EQ(idsOf(ToolCatalog::suggested(FileKind::audio)),
              (QStringList{"audio.trim", "audio.convert", "ai.transcribe", "ai.meetingNotes"}));
    EXPECT_EQ(idsOf(ToolCatalog::suggested(FileKind::image)),
              (QStringList{"image.convert", "image.compress", "ai.removeBg", "image.resize"}));
}

// Three tools share one name, so a name cannot identify a row. Equality has to look further than
// the name, and two lookups of the same id must still compare equal.
TEST(ToolCatalogTest, SameNamesStayDistinctRows)
{
    const Tool video = *ToolCatalog::tool(QStringLiteral("video.compress"));
    const Tool image = *ToolCatalog::tool(QStringLiteral("image.compress"));
    const Tool pdf = *ToolCatalog::tool(QStringLiteral("pdf.compress"));
    EXPECT_EQ(video.name, image.name);
    EXPECT_EQ(image.name, pdf.name);
    EXPECT_NE(video, image);
    EXPECT_NE(image, pdf);
    EXPECT_NE(video.acceptedKinds, image.acceptedKinds);
    EXPECT_EQ(video, *ToolCatalog::tool(QStringLiteral("video.compress")));
}

} // namespace
