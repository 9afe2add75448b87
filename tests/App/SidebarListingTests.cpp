/*
 * Checks which tools a sidebar category shows, how many it reports as hidden, and which category
 * comes first for a given tool or file. Expected rows are written as positions in the catalogue's
 * own listing, so the tests compare ranking and order without spelling out tool ids.
 */
#include "App/SidebarListing.h"

#include "Model/ToolCatalog.h"

#include "Support/ToolLists.h"

#include <gtest/gtest.h>

namespace {

using ToolLists::idsOf;

// Positions count from zero and must lie inside the PDF listing, because at() does not accept an
// index past the end.
QStringList pdfIds(const QList<int> &positions)
{
    const QList<Tool> all = ToolCatalog::listed(ToolCategory::pdf, false);
    QStringList ids;
    for (int position : positions)
        ids.append(all.at(position).id);
    return ids;
}

TEST(SidebarListing, MostUsedFiveInCatalogueOrderPlusTheSelectedTool)
{
    // The PDF category has seven available tools.
    ASSERT_EQ(ToolCatalog::listed(ToolCategory::pdf, false).size(), 7);
    const QString seventh = pdfIds({6}).first();
    struct Case {
        const char *name;
        QHash<QString, qint64> counts;
        QString selected;
        QList<int> shown;
        int hidden;
    };
    // With no counts the first five win. A count of 3 lifts position 6 into the five and pushes
    // out position 4, and the row still follows catalogue order. A selected tool outside the five
    // is added as a sixth row, so 7 - 6 = 1 stays hidden.
    const QList<Case> cases{
        {"never used", {}, {}, {0, 1, 2, 3, 4}, 2},
        {"seventh selected", {}, seventh, {0, 1, 2, 3, 4, 6}, 1},
        {"a tool of another category selected", {}, QStringLiteral("video.trim"), {0, 1, 2, 3, 4}, 2},
        {"used tools outrank, shown at their catalogue place", {{seventh, 3}}, {}, {0, 1, 2, 3, 6}, 2},
        {"a tie goes to the earlier tool", {{pdfIds({5}).first(), 1}, {seventh, 1}}, {}, {0, 1, 2, 5, 6}, 2},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(idsOf(SidebarListing::tools(ToolCategory::pdf, false, c.counts, c.selected)), pdfIds(c.shown))
            << c.name;
        EXPECT_EQ(SidebarListing::hiddenCount(ToolCategory::pdf, false, c.counts, c.selected), c.hidden) << c.name;
    }
}

TEST(SidebarListing, ShowAllListsEveryToolAndSmallCategoriesHideNone)
{
    EXPECT_EQ(SidebarListing::tools(ToolCategory::video, true, {}, {}),
              ToolCatalog::listed(ToolCategory::video, false));
    EXPECT_EQ(SidebarListing::hiddenCount(ToolCategory::video, true, {}, {}), 0);
    // Thirteen video tools with five shown leave eight hidden.
    EXPECT_EQ(SidebarListing::hiddenCount(ToolCategory::video, false, {}, {}), 13 - 5);
    EXPECT_EQ(SidebarListing::hiddenCount(ToolCategory::images, false, {}, {}), 0);
    EXPECT_EQ(SidebarListing::hiddenCount(ToolCategory::audio, false, {}, {}), 0);
}

TEST(SidebarListing, PrimaryCategoryFollowsTheToolThenTheFirstFile)
{
    const Tool trim = *ToolCatalog::tool(QStringLiteral("video.trim"));
    EXPECT_EQ(SidebarListing::primaryCategory(std::nullopt, std::nullopt), ToolCategory::video);
    EXPECT_EQ(SidebarListing::primaryCategory(std::nullopt, FileKind::pdf), ToolCategory::pdf);
    EXPECT_EQ(SidebarListing::primaryCategory(std::nullopt, FileKind::document), ToolCategory::ai);
    EXPECT_EQ(SidebarListing::primaryCategory(std::nullopt, FileKind::image), ToolCategory::images);
    // The tool decides even when the file points to another category.
    EXPECT_EQ(SidebarListing::primaryCategory(trim, FileKind::pdf), ToolCategory::video);
}

} // namespace
