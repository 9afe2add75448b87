/*
 * Checks the search panel against a fake context that holds the files and the query and records
 * the calls made to it. Grouping into sections and moving the highlight are plain functions and
 * are checked from tables. The other tests open a panel, send keys, clicks or pointer moves, and
 * compare its rows and highlight with the recorded calls. Rows are rebuilt as the query or the
 * files change, so posted events and deferred deletions must be flushed before rows are read.
 */
#include "UI/Shell/FakeShellContext.h"

#include "UI/Shell/SearchPanel.h"

#include "DesignSystem/Kit/Label.h"
#include "Model/ToolCatalog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Builds a result from the catalog's own name and summary. The id must exist in the catalog,
// because the lookup is dereferenced unchecked.
ToolSearch::Result result(const char *id)
{
    const Tool tool = *ToolCatalog::tool(QString::fromLatin1(id));
    return {tool, tool.name, tool.summary};
}

// How many results each group gets, and the titles and offsets expected from them. An offset is
// the place of a section's first row in the flat list that the highlight moves through.
struct SectionCase {
    const char *name;
    bool best;
    int alsoForFile;
    int other;
    bool hasFiles;
    QStringList titles;
    QList<int> offsets;
};

class SearchSections : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SearchSections, AreTitledAndNumberedAcrossTheFlatList)
{
    const SectionCase &c = GetParam();
    ToolSearch::Groups groups;
    if (c.best)
        groups.best = result("video.compress");
    // The same tool is repeated because only the number of results matters to titles and offsets.
    for (int index = 0; index < c.alsoForFile; ++index)
        groups.alsoForFile << result("video.gif");
    for (int index = 0; index < c.other; ++index)
        groups.other << result("pdf.compress");
    QStringList titles;
    QList<int> offsets;
    for (const SearchPanel::Section &section : SearchPanel::sections(groups, c.hasFiles)) {
        titles << section.title;
        offsets << section.offset;
    }
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(offsets, c.offsets);
    // The other tools come last, so their offset is the total less their number: with 1, 2 and 3
    // results it is 6 - 3 = 3. The condition also keeps last() away from an empty list.
    if (c.other > 0) {
        EXPECT_EQ(offsets.last(), int(groups.all().size()) - c.other);
    }
}

// The title for the file's tools gains "Also" when a best match stands above them, and the last
// section is called "Other files" or "More tools" depending on whether files are loaded. Empty
// groups give no section, so the offsets of the shown ones close up.
INSTANTIATE_TEST_SUITE_P(
    Groups, SearchSections,
    ::testing::Values(
        SectionCase{"nothing", false, 0, 0, false, {}, {}},
        SectionCase{"fileOnly", false, 3, 0, true, {QStringLiteral("For this file")}, {0}},
        SectionCase{"bestAndFile", true, 2, 0, true, {QStringLiteral("Best match"), QStringLiteral("Also for this file")},
                    {0, 1}},
        SectionCase{"allWithFiles", true, 2, 3, true,
                    {QStringLiteral("Best match"), QStringLiteral("Also for this file"), QStringLiteral("Other files")},
                    {0, 1, 3}},
        SectionCase{"otherWithoutFiles", false, 0, 4, false, {QStringLiteral("More tools")}, {0}},
        SectionCase{"bestAndOther", true, 0, 2, false, {QStringLiteral("Best match"), QStringLiteral("More tools")},
                    {0, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

struct MoveCase {
    int selection;
    int step;
    int count;
    int expected;
};

class SearchMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SearchMoves, StopAtEitherEnd)
{
    EXPECT_EQ(SearchPanel::moved(GetParam().selection, GetParam().step, GetParam().count), GetParam().expected);
}

// From the last row, 4 of 5, a step down stays at 4, and an empty list gives 0 either way. The
// last two start beyond a list that has shrunk to 3 rows: a step down lands on its last row, 2,
// while a step up goes from 9 to 8.
INSTANTIATE_TEST_SUITE_P(Keys, SearchMoves,
                         ::testing::Values(MoveCase{0, 1, 5, 1}, MoveCase{4, 1, 5, 4}, MoveCase{0, -1, 5, 0},
                                           MoveCase{3, -1, 5, 2}, MoveCase{0, 1, 0, 0}, MoveCase{0, -1, 0, 0},
                                           MoveCase{9, 1, 3, 2}, MoveCase{9, -1, 3, 8}));

class SearchPanelTest : public ::testing::Test {
protected:
    void open()
    {
        panel = std::make_unique<SearchPanel>(context);
        panel->show();
        field = panel->findChild<QLineEdit *>(QStringLiteral("searchPanel.field"));
        ASSERT_NE(field, nullptr);
        // Calls made while the panel was being built are dropped, so a test sees only those it
        // causes itself.
        context.calls.clear();
    }
    void type(const QString &text)
    {
        // Keys are added to what the field already holds; a test that wants a new query clears the
        // field first.
        QTest::keyClicks(field, text);
        settle();
    }
    /// Lets rebuilt rows appear (a layout shows a new child on the next turn) and replaced ones go.
    static void settle()
    {
        // Two rounds are needed because a plain flush leaves deferred deletions waiting when no
        // event loop is running.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList visible(const QString &objectName) const
    {
        QStringList texts;
        // Visibility is asked relative to the panel, so only labels hidden inside it are left out,
        // whatever the state of the window around it.
        for (const pv::Label *label : panel->findChildren<pv::Label *>(objectName))
            if (label->isVisibleTo(panel.get()))
                texts << label->text();
        return texts;
    }
    // A row counts as highlighted when its return hint shows, and its tool's id is the object name
    // after the prefix: "searchPanel.row.video.gif" gives "video.gif". All such rows are listed,
    // so a second highlight left behind would make the comparison fail.
    QStringList highlighted() const
    {
        QStringList ids;
        for (const QAbstractButton *row : panel->findChildren<QAbstractButton *>())
            if (row->objectName().startsWith(QStringLiteral("searchPanel.row."))
                && row->findChild<QWidget *>(QStringLiteral("searchPanel.return"))->isVisibleTo(panel.get()))
                ids << row->objectName().mid(QStringLiteral("searchPanel.row.").size());
        return ids;
    }

    // Declared before the panel, so it is destroyed after it and the panel's reference stays valid
    // to the end.
    FakeShellContext context;
    std::unique_ptr<SearchPanel> panel;
    QLineEdit *field = nullptr;
};

TEST_F(SearchPanelTest, OpensOnTheMostUsedToolsWithTheFirstHighlightedAndTheFooter)
{
    open();
    const QList<Tool> used = context.mostUsedTools(5);
    ASSERT_FALSE(used.isEmpty());
    EXPECT_EQ(visible(QStringLiteral("searchPanel.section")), QStringList{QStringLiteral("For this file")});
    EXPECT_EQ(highlighted(), QStringList{used.first().id});
    // The number is taken from the catalog, so adding a tool does not break the test.
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Search %1 tools").arg(ToolCatalog::builtTools().size()));
    EXPECT_EQ(visible(QStringLiteral("searchPanel.hint")),
              (QStringList{QStringLiteral("↑↓ to move"), QStringLiteral("↩ to open"),
                           QStringLiteral("Ctrl+1–5 for a category")}));
}

TEST_F(SearchPanelTest, ArrowsMoveWithoutWrappingAndReturnOpensTheHighlightedTool)
{
    open();
    type(QStringLiteral("compress"));
    const QList<ToolSearch::Result> all = panel->results();
    ASSERT_GE(all.size(), 2);
    EXPECT_EQ(panel->selection(), 0);
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(panel->selection(), 0);
    // Four presses more than it takes to get from the first row to the last: with 4 rows, 7
    // presses where 3 would do. The extra ones must leave the highlight where it is.
    for (int press = 0; press < all.size() + 3; ++press)
        QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(panel->selection(), all.size() - 1);
    EXPECT_EQ(highlighted(), QStringList{all.last().id()});
    // One step back from the end, so Return must open the last row but one. The arrows also must
    // not change the text in the field.
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->text(), QStringLiteral("compress"));
    context.calls.clear();
    QTest::keyClick(field, Qt::Key_Return);
    // The order matters: the panel is dismissed before the tool is selected.
    EXPECT_EQ(context.calls, (QStringList{QStringLiteral("dismiss"), QStringLiteral("select ") + all[all.size() - 2].id()}));
}

TEST_F(SearchPanelTest, EditingTheQueryPutsTheHighlightBackOnTheFirstRow)
{
    open();
    QTest::keyClick(field, Qt::Key_Down);
    ASSERT_EQ(panel->selection(), 1);
    type(QStringLiteral("g"));
    EXPECT_EQ(context.query, QStringLiteral("g"));
    EXPECT_EQ(panel->selection(), 0);
}

TEST_F(SearchPanelTest, NoMatchShowsTheQueryAsTypedAndReturnKeepsThePanelOpen)
{
    open();
    // Markup in the query must appear as typed, tags included, and not be taken for formatting.
    type(QStringLiteral("<b>zzqx</b>"));
    EXPECT_EQ(visible(QStringLiteral("searchPanel.noMatch")),
              QStringList{QStringLiteral("No tool matches “<b>zzqx</b>”. Try a word like “smaller”, “heic” or “subtitles”.")});
    EXPECT_TRUE(visible(QStringLiteral("searchPanel.section")).isEmpty());
    context.calls.clear();
    // With no rows the highlight stays at 0, and Return then finds nothing to open, so neither a
    // dismissal nor a selection is recorded.
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(panel->selection(), 0);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(context.calls.isEmpty());
}

TEST_F(SearchPanelTest, EscapeClosesAndKeepsTheQuery)
{
    open();
    type(QStringLiteral("gif"));
    context.calls.clear();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(context.calls, QStringList{QStringLiteral("dismiss")});
    // Closing does not touch the query held by the context, so it outlives the panel.
    EXPECT_EQ(context.query, QStringLiteral("gif"));
}

TEST_F(SearchPanelTest, AClickOpensTheClickedRowWhateverIsHighlighted)
{
    open();
    const QList<ToolSearch::Result> all = panel->results();
    ASSERT_GE(all.size(), 3);
    // The highlight is still on the first row, so opening the third shows that a click uses the
    // row it hits.
    auto *third = panel->findChild<QAbstractButton *>(QStringLiteral("searchPanel.row.") + all[2].id());
    QTest::mouseClick(third, Qt::LeftButton, {}, third->rect().center());
    EXPECT_EQ(context.calls, (QStringList{QStringLiteral("dismiss"), QStringLiteral("select ") + all[2].id()}));
}

TEST_F(SearchPanelTest, FilesNameTheSectionsAndTheRowsAndKeepTheHighlight)
{
    open();
    // The highlight is moved off the first row, because only then can a rebuild that resets it be
    // noticed. New files keep it at 2, unlike an edit of the query, which puts it back to 0.
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    const auto pdf = [](const QString &name) {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/tmp/") + name), FileKind::pdf, 10);
    };
    context.fileList = {pdf(QStringLiteral("a.pdf")), pdf(QStringLiteral("b.pdf"))};
    // Sent by hand once the list is in place, so the panel finds the new files when it reacts.
    Q_EMIT context.filesChanged();
    settle();
    EXPECT_EQ(panel->selection(), 2);
    type(QStringLiteral("merge"));
    EXPECT_TRUE(visible(QStringLiteral("searchPanel.title")).contains(QStringLiteral("Merge PDFs")));
    EXPECT_TRUE(visible(QStringLiteral("searchPanel.section")).contains(QStringLiteral("Other files")));
}

// What is typed into a shown panel rebuilds its list while it is on screen: the list is as tall as its rows
// up to 440, and every row gets its own height.
TEST_F(SearchPanelTest, ShowsTheRowsItFindsAtTheirHeightUpToTheListsLimit)
{
    // With a video loaded, "pdf" finds the most rows: the best match, three for the video and four others.
    context.fileList = {FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/tmp/a.mp4")), FileKind::video, 10)};
    open();
    auto *scroll = panel->findChild<QScrollArea *>(QStringLiteral("searchPanel.scroll"));
    ASSERT_NE(scroll, nullptr);
    struct Case {
        QString query;
        bool scrolls;
    };
    for (const Case &c : {Case{QStringLiteral("gif"), false}, Case{QStringLiteral("compress"), false},
                          Case{QStringLiteral("pdf"), true}}) {
        // Without this the queries would run together, since typing adds to the text of the round
        // before.
        field->clear();
        type(c.query);
        QCoreApplication::processEvents();
        const QList<QAbstractButton *> rows = panel->findChildren<QAbstractButton *>();
        int bottom = 0;
        int shown = 0;
        // Other buttons and rows not on show are passed over. For the rest the lowest edge is
        // kept, measured in the coordinates of the scrolled content, so it does not depend on the
        // scroll position.
        for (QAbstractButton *row : rows) {
            if (!row->objectName().startsWith(QStringLiteral("searchPanel.row.")) || !row->isVisibleTo(panel.get()))
                continue;
            ++shown;
            EXPECT_GE(row->height(), row->sizeHint().height()) << c.query.toStdString();
            EXPECT_GE(row->height(), 40) << c.query.toStdString();
            bottom = std::max(bottom, row->mapTo(scroll->widget(), QPoint(0, row->height())).y());
        }
        // As many rows as results: none is missing and none is left over from the query before.
        ASSERT_EQ(shown, panel->results().size()) << c.query.toStdString();
        ASSERT_GE(shown, 1) << c.query.toStdString();
        if (c.scrolls) {
            EXPECT_EQ(scroll->height(), SearchPanel::maxListHeight) << c.query.toStdString();
        } else {
            // The last row and the list's 10-pt padding fit, and nothing more.
            EXPECT_EQ(scroll->height(), bottom + 10) << c.query.toStdString();
            EXPECT_LT(scroll->height(), SearchPanel::maxListHeight) << c.query.toStdString();
        }
    }
}

// Opening the highlighted tool closes the panel first. The closing panel keeps the rows it showed (the host
// fades it out) and hands over the tool it highlighted, also when that tool is already the selected one.
TEST_F(SearchPanelTest, ReturnOnTheSelectedToolClosesThePanelAsItWasAndSelectsIt)
{
    context.selectedId = QStringLiteral("video.compress");
    open();
    type(QStringLiteral("Compress"));
    ASSERT_FALSE(panel->results().isEmpty());
    const QString highlighted = panel->results().first().id();
    // Guarded pointers turn null when their buttons are destroyed. settle() carries out deferred
    // deletions after Return, so a rebuild during closing would show up as a null entry.
    QList<QPointer<QAbstractButton>> rows;
    for (QAbstractButton *row : panel->findChildren<QAbstractButton *>())
        rows.append(row);
    context.calls.clear();
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(context.calls, (QStringList{QStringLiteral("dismiss"), QStringLiteral("select ") + highlighted}));
    for (const QPointer<QAbstractButton> &row : rows)
        EXPECT_FALSE(row.isNull()) << "the closing panel rebuilt its rows";
}

// The pointer rests where the third row of "Compress" comes to lie while the panel opens and the query is
// typed: the rows appearing under it are not entered, so Return opens the best match. A pointer that moves
// into a row still highlights it, and moving on within that row leaves the arrows' highlight alone.
TEST_F(SearchPanelTest, RowsAppearingUnderARestingPointerKeepTheHighlight)
{
    QWidget window;
    // Wider than the panel by 80, which leaves 40 on either side once the panel is moved to 40,
    // 40.
    window.resize(SearchPanel::panelWidth + 80, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The guard also runs when a failed assertion leaves the test early. Otherwise the window
    // would delete its child panel and the fixture would delete it a second time.
    const auto closeFirst = qScopeGuard([&] { panel.reset(); }); // before the window, which holds it
    const auto openIn = [&] {
        panel = std::make_unique<SearchPanel>(context, &window);
        panel->move(40, 40);
        panel->show();
        field = panel->findChild<QLineEdit *>(QStringLiteral("searchPanel.field"));
    };
    // Finds the button by the id at that place in the results, so it must be looked up again after
    // each change of the list.
    const auto row = [&](int flat) {
        return panel->findChild<QAbstractButton *>(QStringLiteral("searchPanel.row.") + panel->results().at(flat).id());
    };

    // The first opening only measures where the third row comes to lie. The panel is then
    // destroyed and the query emptied, so the second opening repeats the same steps with the
    // pointer already waiting there.
    openIn();
    type(QStringLiteral("Compress"));
    ASSERT_GE(panel->results().size(), 3);
    const QPoint third = row(2)->mapToGlobal(row(2)->rect().center());
    panel.reset();
    context.query.clear();
    QCursor::setPos(third);
    QCoreApplication::processEvents();

    openIn();
    type(QStringLiteral("Compress"));
    // These two checks make sure the case is the intended one. If the row lay elsewhere, or had
    // not noticed the pointer, a highlight on the first row would prove nothing.
    ASSERT_EQ(row(2)->mapToGlobal(row(2)->rect().center()), third) << "the third row lies under the pointer";
    ASSERT_TRUE(row(2)->underMouse()) << "the row was told the pointer is over it";
    EXPECT_EQ(panel->selection(), 0);
    EXPECT_EQ(highlighted(), QStringList{panel->results().first().id()});
    context.calls.clear();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(context.calls, (QStringList{QStringLiteral("dismiss"), QStringLiteral("select ") + panel->results().first().id()}));

    // The Return above dismissed the search, so the context is set back to an open search with an
    // empty query for the second half.
    context.presented = true;
    context.query.clear();
    openIn();
    type(QStringLiteral("Compress"));
    ASSERT_EQ(panel->selection(), 0);
    QTest::mouseMove(row(1));
    EXPECT_EQ(panel->selection(), 1) << "a pointer moving into a row highlights it";
    // The arrow takes the highlight to row 2 while the pointer stays over row 1. The move of 4
    // pixels that follows does not leave row 1, so it must not pull the highlight back.
    QTest::keyClick(field, Qt::Key_Down);
    QTest::mouseMove(row(1), row(1)->rect().center() + QPoint(4, 0));
    EXPECT_EQ(panel->selection(), 2) << "moving within the row keeps the arrows' highlight";
    // Entering another row hands the highlight back to the pointer, from 2 to 0.
    QTest::mouseMove(row(0));
    EXPECT_EQ(panel->selection(), 0);
}

} // namespace
