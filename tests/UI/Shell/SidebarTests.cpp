/*
 * Drives the sidebar widgets against a fake shell context: a test fills the context's fields,
 * emits one of its signals, flushes posted events and reads the widget tree back by object name.
 * Clicks and key presses go the other way, from the widget into the context, whose `calls` list
 * records them as text such as "select video.gif". The signals carry no data, so a field has to be
 * set before its signal is emitted. A rebuild may replace rows, so a pointer to one is either
 * guarded or looked up again after a flush.
 */
#include "UI/Shell/FakeShellContext.h"

#include "UI/Shell/FloatingSidebar.h"
#include "UI/Shell/SidebarCategory.h"
#include "UI/Shell/SidebarSearch.h"
#include "UI/Shell/ToolRow.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/Kit/Label.h"
#include "Model/ToolCatalog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

/// Lets rebuilt rows appear (a layout shows a new child on the next turn) and replaced ones go.
void flushDeletes()
{
    // Handling ordinary events can queue further deletions, so they go first. With no event loop
    // running, this call leaves deferred deletions in the queue, and the second call asks for them
    // by type.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// The ids of the tool rows of `root` that are visible, in layout order (top to bottom).
QStringList shownRows(const QWidget &root)
{
    QList<ToolRow *> rows;
    // `isVisibleTo` asks whether the row would show if `root` did, so this also works on a root
    // that was never shown.
    for (ToolRow *row : root.findChildren<ToolRow *>())
        if (row->isVisibleTo(&root))
            rows << row;
    // `findChildren` follows the object tree, which need not match the layout. Mapping each origin
    // to `root` makes rows with different parents comparable.
    std::sort(rows.begin(), rows.end(), [&](ToolRow *a, ToolRow *b) {
        return a->mapTo(&root, QPoint()).y() < b->mapTo(&root, QPoint()).y();
    });
    QStringList ids;
    for (const ToolRow *row : rows)
        ids << row->tool().id;
    return ids;
}

FileItem file(const QString &name, FileKind kind)
{
    // Nothing is written to disk; the entry is only a path, a kind and a size. A fresh id keeps
    // two entries with the same name distinct.
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/tmp/") + name), kind, 1000);
}

TEST(SidebarCategory, ListsFiveOfEightToolsWithAMoreRowThatShowsTheRest)
{
    FakeShellContext context;
    // Eight built tools, whatever their own category, serve as the video listing, so the row
    // counts do not depend on how many video tools exist. Five are shown, and 8 - 5 = 3 gives the
    // "3 more" text.
    const QList<Tool> eight = ToolCatalog::builtTools().mid(0, 8);
    context.listings.insert(ToolCategory::video, eight);
    SidebarCategory group(ToolCategory::video, context);
    group.resize(236, 600);
    group.show();

    QStringList firstFive;
    for (const Tool &tool : eight.mid(0, 5))
        firstFive << tool.id;
    EXPECT_EQ(shownRows(group), firstFive);
    auto *more = group.findChild<QAbstractButton *>(QStringLiteral("sidebarCategory.more"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(group.findChild<pv::Label *>(QStringLiteral("sidebarCategory.moreText"))->text(), QStringLiteral("3 more"));
    EXPECT_EQ(more->accessibleName(), QStringLiteral("Show 3 more Video tools"));
    // The header counts the category's available tools, not the rows shown.
    EXPECT_EQ(group.findChild<pv::Label *>(QStringLiteral("sidebarCategory.count"))->text(),
              QString::number(ToolCatalog::listed(ToolCategory::video, false).size()));

    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    flushDeletes();
    // Comparing the whole list also proves that building and showing the group called nothing that
    // the context records.
    EXPECT_EQ(context.calls, QStringList{QStringLiteral("showAll video")});
    EXPECT_EQ(shownRows(group).size(), 8);
    // All eight rows are listed now, so nothing is left for the row to announce and the rebuild
    // must drop it.
    EXPECT_EQ(group.findChild<QAbstractButton *>(QStringLiteral("sidebarCategory.more")), nullptr);

    auto *header = group.findChild<QAbstractButton *>(QStringLiteral("sidebarCategory.header"));
    EXPECT_EQ(header->accessibleDescription(), QStringLiteral("Expanded"));
    QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
    flushDeletes();
    EXPECT_TRUE(shownRows(group).isEmpty());
    // `header` was looked up before the click, so the group has to keep this widget through a
    // toggle and may only replace what lies below it.
    EXPECT_EQ(header->accessibleDescription(), QStringLiteral("Collapsed"));
    EXPECT_EQ(context.calls.last(), QStringLiteral("toggle video"));
}

TEST(SidebarCategory, ClosedGroupsListNothingAndTheSelectedToolsGroupOpens)
{
    FakeShellContext context;
    SidebarCategory audio(ToolCategory::audio, context);
    // No expansion is set, so the group starts in its default state, which is closed for audio.
    // The video group in the test above starts open the same way.
    EXPECT_TRUE(audio.findChildren<ToolRow *>().isEmpty());
    context.selectedId = ToolCatalog::listed(ToolCategory::audio, false).first().id;
    Q_EMIT context.selectionChanged();
    flushDeletes();
    EXPECT_FALSE(shownRows(audio).isEmpty());
}

// Choosing a tool from the keyboard must not take the row away under the focus; a tool whose requirement
// becomes met gets a row that can open it.
TEST(SidebarCategory, KeepsTheChosenRowAndRebuildsWhenARequirementChanges)
{
    FakeShellContext context;
    // Three tools stay below the five-row limit, so each has a row: index 1 is the one chosen
    // below and index 2 the locked one.
    const QList<Tool> video = ToolCatalog::listed(ToolCategory::video, false).mid(0, 3);
    context.listings.insert(ToolCategory::video, video);
    context.expansions.insert(ToolCategory::video, true);
    context.unsupported << video[2].id;
    SidebarCategory group(ToolCategory::video, context);
    group.resize(236, 400);
    group.show();
    group.activateWindow();
    // A widget reports focus only while its window is active, so without this wait the `hasFocus`
    // check could fail for reasons unrelated to the rows.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&group));
    flushDeletes();

    // A QPointer turns null when its object is deleted, so the second `ASSERT_TRUE(row)` tests
    // that the same row survived instead of reading a dangling pointer.
    QPointer<ToolRow> row = group.findChild<ToolRow *>(QStringLiteral("toolRow.") + video[1].id);
    ASSERT_TRUE(row);
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Space);
    // Prompts the group to refresh right after the choice; the flush then carries out any deletion
    // this queued, so a replaced row would be gone by the checks.
    Q_EMIT context.filesChanged();
    flushDeletes();
    EXPECT_EQ(context.calls.last(), QStringLiteral("select ") + video[1].id);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->hasFocus());
    EXPECT_TRUE(row->isSelected());

    auto *locked = group.findChild<ToolRow *>(QStringLiteral("toolRow.") + video[2].id);
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->isEnabled());
    context.unsupported.clear();
    Q_EMIT context.sidebarChanged();
    flushDeletes();
    // The rebuild may have deleted the earlier row, so the old pointer must not be used past the
    // flush.
    locked = group.findChild<ToolRow *>(QStringLiteral("toolRow.") + video[2].id);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->isEnabled());
}

// One case of the table: `planned` and `unsupported` decide which tool is picked, and the other
// fields say what its row must look like.
struct RowCase {
    const char *name;
    bool planned;
    bool unsupported;
    bool enabled;
    // No value means that the row has no trailing label at all, which is different from an empty
    // text.
    std::optional<QString> trailing;
};

class ToolRowState : public ::testing::TestWithParam<RowCase> {};

TEST_P(ToolRowState, IsGreyedAndNamedWhenTheToolCannotOpen)
{
    FakeShellContext context;
    // Returns the first catalogue tool that fits the case. `isAvailable != planned` matches
    // available tools to unplanned cases and the reverse; the "unmet" case also needs a tool with
    // a requirement, as there would be no badge otherwise. If nothing fits, the default tool's
    // empty id stops the test.
    const auto pick = [&]() -> Tool {
        for (const Tool &tool : ToolCatalog::all()) {
            const bool needsEngine = tool.requirement != ToolRequirement::none;
            if (tool.isAvailable != GetParam().planned && (!GetParam().unsupported || needsEngine))
                return tool;
        }
        return {};
    };
    const Tool tool = pick();
    ASSERT_FALSE(tool.id.isEmpty());
    if (GetParam().unsupported)
        context.unsupported << tool.id;
    ToolRow row(tool, ToolRow::Inset::nested, context);
    EXPECT_EQ(row.isEnabled(), GetParam().enabled);
    std::optional<QString> trailing = GetParam().trailing;
    // Resolved only now because the badge depends on which tool was picked.
    if (trailing && trailing->isEmpty())
        trailing = ToolRequirements::badge(tool.requirement);
    // The same expectation is checked three ways: the static function, the accessible name ("name,
    // Coming soon" for a planned tool) and the presence of the label.
    EXPECT_EQ(ToolRow::trailing(tool, !GetParam().unsupported), trailing);
    EXPECT_EQ(row.accessibleName(), trailing ? tool.name + QStringLiteral(", ") + *trailing : tool.name);
    EXPECT_EQ(row.findChild<pv::Label *>(QStringLiteral("toolRow.trailing")) != nullptr, trailing.has_value());
}

// An empty trailing text stands for the requirement's badge.
INSTANTIATE_TEST_SUITE_P(States, ToolRowState,
                         ::testing::Values(RowCase{"available", false, false, true, std::nullopt},
                                           RowCase{"planned", true, false, false, QStringLiteral("Coming soon")},
                                           RowCase{"unmet", false, true, false, QString()}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ToolRow, ClickSelectsAndTheSelectedRowIsFilled)
{
    FakeShellContext context;
    const Tool tool = *ToolCatalog::tool(QStringLiteral("video.gif"));
    ToolRow row(tool, ToolRow::Inset::flush, context);
    row.resize(236, 27);
    row.show();
    EXPECT_EQ(row.currentFill().alpha(), 0);
    QTest::mouseClick(&row, Qt::LeftButton, {}, row.rect().center());
    EXPECT_EQ(context.calls, QStringList{QStringLiteral("select video.gif")});
    // The test emits no signal after the click, so the choice has to reach the row through the
    // context alone.
    EXPECT_TRUE(row.isSelected());
    EXPECT_GT(row.currentFill().alpha(), 200);
    EXPECT_EQ(row.accessibleDescription(), QStringLiteral("Selected"));
}

/// The contrast ratio of two opaque colours (1 to 21).
double contrast(QColor a, QColor b)
{
    // Relative luminance as WCAG defines it: each channel is made linear, then weighted. The
    // weights add up to 1, so white gives 1 and black 0, and their contrast is 1.05 / 0.05 = 21.
    // Alpha is ignored.
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class SelectedBadge : public ::testing::TestWithParam<bool> {};

// A tool whose model is missing can still be the selection (its screen says what is missing): its badge must
// read on the selection's fill in either appearance.
TEST_P(SelectedBadge, ReadsOnTheSelection)
{
    FakeShellContext context;
    context.unsupported << QStringLiteral("ai.summarize");
    context.selectedId = QStringLiteral("ai.summarize");
    ToolRow row(*ToolCatalog::tool(QStringLiteral("ai.summarize")), ToolRow::Inset::flush, context);
    // An explicit palette keeps the result independent of the desktop's own theme.
    row.setPalette(pv::Appearance::makePalette(GetParam()));
    row.resize(236, 27);
    const auto *badge = row.findChild<pv::Label *>(QStringLiteral("toolRow.trailing"));
    ASSERT_NE(badge, nullptr);
    ASSERT_EQ(badge->text(), QStringLiteral("Local model"));
    // `grab` renders the row without showing it and delivers the pending resize first, so the
    // badge's geometry is read afterwards. RGB32 drops alpha, as `contrast` expects opaque
    // colours.
    const QImage image = row.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = badge->geometry();
    // The fill just before the badge, and the badge's most contrasting pixel.
    const QColor fill = image.pixelColor(area.left() - 3, area.center().y());
    // 1 is the lowest possible ratio. Smoothed glyph edges blend into the fill, so only the
    // strongest pixel tells the text's real colour.
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), fill));
    // 4.5 is the WCAG AA minimum for text of normal size.
    EXPECT_GE(best, 4.5) << "fill " << fill.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Appearances, SelectedBadge, ::testing::Bool(),
                         [](const auto &info) { return std::string(info.param ? "dark" : "light"); });

TEST(FloatingSidebar, SuggestsToolsForTheFirstFileUnderTheirContextualName)
{
    FakeShellContext context;
    FloatingSidebar sidebar(context);
    sidebar.resize(256, 2000);
    sidebar.show();
    const auto sections = [&] {
        QStringList titles;
        for (const pv::Label *label : sidebar.findChildren<pv::Label *>(QStringLiteral("sidebar.section")))
            if (label->isVisibleTo(&sidebar))
                titles << label->text();
        return titles;
    };
    EXPECT_EQ(sections(), QStringList{QStringLiteral("All tools")});

    context.fileList = {file(QStringLiteral("a.pdf"), FileKind::pdf), file(QStringLiteral("b.pdf"), FileKind::pdf)};
    Q_EMIT context.filesChanged();
    flushDeletes();
    EXPECT_EQ(sections(), (QStringList{QStringLiteral("For this file"), QStringLiteral("All tools")}));
    QStringList suggested;
    for (const Tool &tool : ToolCatalog::suggested(FileKind::pdf))
        suggested << tool.id;
    // Guards the title check below, which would have no suggested row to find if the catalogue
    // stopped suggesting this tool.
    ASSERT_TRUE(suggested.contains(QStringLiteral("pdf.pages")));
    QStringList flushTitles;
    // The tool can have a row among the suggestions and another in its category under the same
    // object name, so all are collected and one matching title is enough.
    for (ToolRow *row : sidebar.findChildren<ToolRow *>(QStringLiteral("toolRow.pdf.pages")))
        flushTitles << row->findChild<pv::Label *>(QStringLiteral("toolRow.title"))->text();
    EXPECT_TRUE(flushTitles.contains(QStringLiteral("Merge PDFs")));
    // Suggestions come before the categories, so the first visible rows must be exactly these, in
    // the same order.
    EXPECT_EQ(shownRows(sidebar).mid(0, suggested.size()), suggested);
}

TEST(FloatingSidebar, RebuildsItsRowsWithoutGatheringWidgets)
{
    FakeShellContext context;
    context.fileList = {file(QStringLiteral("a.mov"), FileKind::video)};
    FloatingSidebar sidebar(context);
    sidebar.show();
    flushDeletes();
    const qsizetype before = sidebar.findChildren<QWidget *>().size();
    const QList<Tool> video = ToolCatalog::listed(ToolCategory::video, false);
    // Both signals fire before a single flush, so a second rebuild can begin while widgets
    // replaced by the first still await deletion. The index wraps round when there are fewer than
    // 20 video tools.
    for (int round = 0; round < 20; ++round) {
        context.selectedId = video[round % video.size()].id;
        Q_EMIT context.selectionChanged();
        Q_EMIT context.filesChanged();
        flushDeletes();
    }
    EXPECT_EQ(sidebar.findChildren<QWidget *>().size(), before);
}

TEST(SidebarSearch, CountsTheBuiltToolsAndOpensAnEmptySearch)
{
    FakeShellContext context;
    // Starting with old words and a closed search lets the click prove both effects: the query is
    // emptied first, then the search is presented.
    context.query = QStringLiteral("old words");
    context.presented = false;
    FloatingSidebar sidebar(context);
    auto *search = sidebar.findChild<SidebarSearch *>();
    const QString expected = QStringLiteral("Search %1 tools").arg(ToolCatalog::builtTools().size());
    EXPECT_EQ(sidebar.findChild<pv::Label *>(QStringLiteral("sidebarSearch.text"))->text(), expected);
    EXPECT_EQ(search->accessibleName(), expected);
    EXPECT_EQ(search->toolTip(), QStringLiteral("Search tools (Ctrl+K)"));
    search->click();
    EXPECT_EQ(context.calls, (QStringList{QStringLiteral("query "), QStringLiteral("present")}));
}

} // namespace
