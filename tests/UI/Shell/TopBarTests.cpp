/*
 * Checks the top bar at two levels. Tables are compared with the static functions that choose the
 * trailing row, the add title and the batch pill's texts; then a real bar in a shown window is
 * driven by mouse clicks and by signals. The widget tests share one path: a field of the fake
 * context is set, the matching signal is emitted by hand, and the bar's current leading and
 * trailing widgets are looked up afresh. What a click did is read from the context's list of
 * recorded calls, in order.
 */
#include "UI/Shell/FakeShellContext.h"
#include "UI/Stage/StageFakes.h"

#include "UI/Shell/BatchPill.h"
#include "UI/Shell/RecentButton.h"
#include "UI/Shell/RecentList.h"
#include "UI/Shell/SortButton.h"
#include "UI/Shell/TopBar.h"
#include "UI/Shell/TopBarLeading.h"
#include "UI/Stage/FilePill.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PopoverLayer.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Model/ToolCatalog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Bytes and pages are simply stated, not read from a file. No page count means unknown, which
// differs from 0: the batch pill adds up a 0 but falls back to sizes when a count is missing.
FileItem file(FileKind kind, qint64 bytes, std::optional<int> pages = std::nullopt,
              const QString &name = QStringLiteral("file"))
{
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/nowhere/") + name), kind, bytes);
    item.pageCount = pages;
    return item;
}

// Two pages and 1,000,000 bytes each, so the expected page total is twice the count: pdfs(3) reads
// as 6 pages. Every call makes new ids, so two lists never share an item.
QList<FileItem> pdfs(int count)
{
    QList<FileItem> files;
    for (int index = 0; index < count; ++index)
        files << file(FileKind::pdf, 1'000'000, 2, QStringLiteral("doc%1.pdf").arg(index));
    return files;
}

/// Lets swapped-in widgets show (a layout shows a new child on the next turn) and replaced ones go.
void flushEvents()
{
    QCoreApplication::sendPostedEvents();
    // With no event loop running, the plain call above leaves deleteLater() requests queued; they
    // have to be asked for by type. Coming second, this also takes deletions requested while the
    // first call delivered its events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// A top bar in a shown window over a recording context.
struct Bar {
    // The order of these members matters: they are destroyed from the last to the first, so the
    // window goes, and its child bar with it, while the context and services the bar was given
    // still exist.
    FakeShellContext context;
    TestServices services;
    QWidget window;
    TopBar *bar = nullptr;

    // The tool and files are set before the bar is built, so its first state needs no signal. An
    // empty id means home.
    explicit Bar(const QString &toolId = {}, QList<FileItem> files = {})
    {
        context.selectedId = toolId;
        context.fileList = std::move(files);
        // Much taller than the bar, which leaves room inside the window for a popover opened under
        // a button.
        window.resize(960, 400);
        bar = new TopBar(context, services.services(), &window);
        bar->setGeometry(0, 0, 960, TopBar::barHeight);
        window.show();
        flushEvents();
    }

    // Looked up on each call, because a change of row swaps in another widget and the former one
    // is deleted at the next flush. Don't keep the plain pointer across a signal.
    QWidget *trailing() const { return bar->findChild<pv::SwapHost *>(QStringLiteral("topBar.trailing"))->current(); }
    QWidget *leading() const { return bar->findChild<TopBarLeading *>()->findChild<pv::SwapHost *>()->current(); }

    /// The trailing items in order, as "<objectName>:<title>".
    QStringList trailingItems() const
    {
        QStringList items;
        const QLayout *row = trailing()->layout();
        for (int index = 0; index < row->count(); ++index) {
            // Needs every entry of the row to be a widget: a spacer would give null here, and the
            // next lines use the item unchecked.
            QWidget *item = row->itemAt(index)->widget();
            const auto *button = qobject_cast<QAbstractButton *>(item);
            // An item that is no button, such as the local model badge, is named by its accessible
            // name instead of a text.
            items << item->objectName() + QLatin1Char(':') + (button ? button->text() : item->accessibleName());
        }
        return items;
    }
    // Searches the current trailing row only, so null means that the row now shown doesn't offer
    // that button.
    QAbstractButton *button(const QString &name) const { return trailing()->findChild<QAbstractButton *>(name); }
    void click(const QString &name) const
    {
        QAbstractButton *target = button(name);
        // The assertion returns from click() alone: a missing button fails the test, but the
        // caller still runs its next line.
        ASSERT_NE(target, nullptr) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
};

// --- The trailing rule ---------------------------------------------------------------------------------------

struct TrailingCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char *name;
    const char *tool;
    int files;
    bool finished;
    bool runActive;
    bool modelReady;
    TopBar::Row row;
    bool sort;
    const char *title;
    const char *help;
};

class TopBarTrailing : public ::testing::TestWithParam<TrailingCase> {};

// Asks the rule directly, without a widget. The table fixes the precedence: no tool gives home
// whatever else is set; a model tool with the model ready gives the badge even after a finished
// run; a finished run gives start again; anything else gives add.
TEST_P(TopBarTrailing, PicksTheFirstRowThatApplies)
{
    const TrailingCase &c = GetParam();
    TopBar::State state;
    // Tests the first character: an id without any leaves the state's tool unset.
    if (*c.tool)
        state.tool = ToolCatalog::tool(QString::fromLatin1(c.tool));
    state.fileCount = c.files;
    state.showsFinishedRun = c.finished;
    state.isAnyRunActive = c.runActive;
    state.isLanguageModelReady = c.modelReady;
    const TopBar::Trailing expected{c.row, c.sort, QString::fromUtf8(c.title), QString::fromUtf8(c.help)};
    EXPECT_EQ(TopBar::trailing(state), expected);
}

using Row = TopBar::Row;
// Sort needs all its conditions at once: video.compress with 2 files has it, but not with 1 file,
// not with 4 files during a run, and video.gif not with 3. The plural "New files" starts at two,
// so a finished run with 0 files still says "New file".
INSTANTIATE_TEST_SUITE_P(
    Rows, TopBarTrailing,
    ::testing::Values(
        TrailingCase{"homeEmpty", "", 0, false, false, false, Row::home, false, "Open files", "Open files (Ctrl+O)"},
        TrailingCase{"homeWithFilesAndAFinishedRun", "", 3, true, true, true, Row::home, false, "Open files",
                     "Open files (Ctrl+O)"},
        TrailingCase{"modelToolWhileTheModelRuns", "ai.chatPdf", 2, true, false, true, Row::languageModelBadge, false,
                     "", ""},
        TrailingCase{"modelToolFinishedWithoutTheModel", "ai.summarize", 1, true, false, false, Row::startAgain, false,
                     "New file", "Start again with new files"},
        TrailingCase{"modelToolWithoutTheModel", "ai.chatPdf", 1, false, false, false, Row::add, false, "Add PDFs",
                     "Add PDFs (Ctrl+O)"},
        TrailingCase{"otherToolWithTheModelReady", "pdf.compress", 1, false, false, true, Row::add, false, "Add PDFs",
                     "Add PDFs (Ctrl+O)"},
        TrailingCase{"finishedOneFile", "video.compress", 1, true, false, false, Row::startAgain, false, "New file",
                     "Start again with new files"},
        TrailingCase{"finishedTwoFiles", "video.compress", 2, true, false, false, Row::startAgain, false, "New files",
                     "Start again with new files"},
        TrailingCase{"finishedNoFiles", "image.convert", 0, true, false, false, Row::startAgain, false, "New file",
                     "Start again with new files"},
        TrailingCase{"compressTwoFiles", "video.compress", 2, false, false, false, Row::add, true, "Add files",
                     "Add files (Ctrl+O)"},
        TrailingCase{"compressOneFile", "video.compress", 1, false, false, false, Row::add, false, "Add files",
                     "Add files (Ctrl+O)"},
        TrailingCase{"compressWhileARunIsActive", "video.compress", 4, false, true, false, Row::add, false,
                     "Add files", "Add files (Ctrl+O)"},
        TrailingCase{"otherVideoToolTwoFiles", "video.gif", 3, false, false, false, Row::add, false, "Add files",
                     "Add files (Ctrl+O)"},
        TrailingCase{"pdfOnlyTool", "pdf.compress", 0, false, false, false, Row::add, false, "Add PDFs",
                     "Add PDFs (Ctrl+O)"},
        TrailingCase{"pdfAndImagesTool", "pdf.imagesToPdf", 0, false, false, false, Row::add, false, "Add files",
                     "Add files (Ctrl+O)"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TopBarAddTitle, IsAddPdfsOnlyForAToolTakingNothingButPdfs)
{
    EXPECT_EQ(TopBar::addTitle(std::nullopt), QStringLiteral("Add files"));
    for (const Tool &tool : ToolCatalog::all()) {
        // Both halves are needed: a tool that takes PDFs and images also counts one PDF kind, but
        // its set is larger, so it keeps "Add files".
        const bool pdfOnly = tool.acceptedKinds.size() == 1 && tool.acceptedKinds.count(FileKind::pdf) == 1;
        EXPECT_EQ(TopBar::addTitle(tool), pdfOnly ? QStringLiteral("Add PDFs") : QStringLiteral("Add files"))
            << tool.id.toStdString();
    }
}

// --- The batch pill ------------------------------------------------------------------------------------------

struct BatchCase {
    const char *name;
    QList<FileItem> files;
    const char *label;
    const char *detail;
};

class BatchPillText : public ::testing::TestWithParam<BatchCase> {};

// Pages are summed only when all files are PDFs with a known count; otherwise the bytes are.
TEST_P(BatchPillText, SummarisesKindsAndPagesOrSize)
{
    EXPECT_EQ(BatchPill::label(GetParam().files), QString::fromUtf8(GetParam().label));
    EXPECT_EQ(BatchPill::detail(GetParam().files), QString::fromUtf8(GetParam().detail));
}

// Sizes are decimal: 1.5, 2.0 and 0.7 million bytes give 4.2 MB, and 999 + 1 bytes give exactly 1
// KB. Page counts of 1 and 0 add up to the singular "1 page". A PDF beside a document shows 500 KB
// although both have page counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchPillText,
    ::testing::Values(
        BatchCase{"pdfsWithPages",
                  {file(FileKind::pdf, 100'000, 2), file(FileKind::pdf, 200'000, 3), file(FileKind::pdf, 300'000, 5)},
                  "3 PDFs",
                  "10 pages"},
        BatchCase{"onePageInAll", {file(FileKind::pdf, 100'000, 1), file(FileKind::pdf, 200'000, 0)}, "2 PDFs",
                  "1 page"},
        BatchCase{"aPageCountMissing",
                  {file(FileKind::pdf, 1'500'000, 2), file(FileKind::pdf, 2'000'000), file(FileKind::pdf, 700'000, 5)},
                  "3 PDFs",
                  "4.2 MB"},
        BatchCase{"mixedKinds", {file(FileKind::video, 3'000'000), file(FileKind::audio, 250'000)}, "2 files",
                  "3.3 MB"},
        BatchCase{"pagesOfAPdfAndADocument", {file(FileKind::pdf, 400'000, 2), file(FileKind::document, 100'000, 3)},
                  "2 files", "500 KB"},
        BatchCase{"videos", {file(FileKind::video, 999), file(FileKind::video, 1)}, "2 videos", "1 KB"},
        BatchCase{"audio", {file(FileKind::audio, 10), file(FileKind::audio, 20), file(FileKind::audio, 30)},
                  "3 audio files", "60 bytes"}),
    [](const auto &info) { return std::string(info.param.name); });

// --- The widget ----------------------------------------------------------------------------------------------

TEST(TopBar, HomeWithFilesKeepsThePillAndOffersRecentAndOpenFiles)
{
    Bar bar({}, {file(FileKind::pdf, 2'000'000, 4, QStringLiteral("deck.pdf"))});
    EXPECT_NE(qobject_cast<FilePill *>(bar.leading()), nullptr);
    EXPECT_EQ(bar.trailingItems(), (QStringList{QStringLiteral("recentButton:Recent"),
                                                QStringLiteral("topBar.open:Open files")}));
    EXPECT_EQ(bar.button(QStringLiteral("recentButton"))->toolTip(), QStringLiteral("Recent files"));
    EXPECT_EQ(bar.button(QStringLiteral("topBar.open"))->toolTip(), QStringLiteral("Open files (Ctrl+O)"));

    // Two files of two pages each. The leading widget is fetched again after the signal, since one
    // file has a file pill and several have a batch pill.
    bar.context.fileList = pdfs(2);
    Q_EMIT bar.context.filesChanged();
    auto *batch = qobject_cast<BatchPill *>(bar.leading());
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->accessibleName(), QStringLiteral("2 PDFs, 4 pages"));

    bar.click(QStringLiteral("topBar.open"));
    // Opening from home must not clear the list, unlike starting again: the two files are still
    // there afterwards.
    EXPECT_EQ(bar.context.calls, QStringList{QStringLiteral("openPanel")});
    EXPECT_EQ(bar.context.fileList.size(), 2);
}

class TopBarStartAgain : public ::testing::TestWithParam<std::pair<int, const char *>> {};

// The parameter pairs the number of files with the button title it must give.
TEST_P(TopBarStartAgain, ClearsTheListBeforeTheOpenPanel)
{
    Bar bar(QStringLiteral("video.compress"), pdfs(GetParam().first));
    bar.context.finishedRun = true;
    Q_EMIT bar.context.runStateChanged();
    EXPECT_EQ(bar.trailingItems(), QStringList{QStringLiteral("topBar.startAgain:") + GetParam().second});
    EXPECT_EQ(bar.button(QStringLiteral("topBar.startAgain"))->toolTip(), QStringLiteral("Start again with new files"));

    bar.click(QStringLiteral("topBar.startAgain"));
    // The recorded calls are compared in order, so opening the panel before clearing would fail.
    EXPECT_EQ(bar.context.calls, (QStringList{QStringLiteral("clearFiles"), QStringLiteral("openPanel")}));
    EXPECT_TRUE(bar.context.fileList.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Counts, TopBarStartAgain,
                         ::testing::Values(std::pair(1, "New file"), std::pair(2, "New files")));

TEST(TopBar, ANarrowBarShortensTheFileNameAndKeepsTheButtonsWhole)
{
    Bar bar(QStringLiteral("video.compress"),
            {file(FileKind::pdf, 1'000, 3, QStringLiteral("a very long name of a quarterly report, final, v7.pdf"))});
    // Asks for a height of 100 on purpose: the bar has to hold on to its own height whatever it is
    // given.
    bar.bar->setGeometry(0, 0, 420, 100);
    flushEvents();
    EXPECT_EQ(bar.bar->height(), TopBar::barHeight);
    QWidget *add = bar.button(QStringLiteral("topBar.add"));
    EXPECT_EQ(add->size(), add->sizeHint());
    EXPECT_EQ(add->height(), 32);
    QWidget *pill = bar.leading();
    // The pill and the button have different parents, so both edges are mapped into the bar before
    // the gap of at least 20 pixels is measured.
    const int pillEnd = pill->mapTo(bar.bar, QPoint(pill->width(), 0)).x();
    EXPECT_LE(pillEnd + 20, add->mapTo(bar.bar, QPoint(0, 0)).x());
    // Proves that the bar really was too narrow; with room to spare, the checks above would say
    // nothing about shortening.
    EXPECT_LT(pill->width(), pill->sizeHint().width());
}

TEST(TopBar, SortShowsForCompressWithTwoFilesUntilARunStarts)
{
    Bar bar(QStringLiteral("video.compress"), pdfs(2));
    EXPECT_EQ(bar.trailingItems(),
              (QStringList{QStringLiteral("sortButton:Sort"), QStringLiteral("topBar.add:Add files")}));
    auto *sort = qobject_cast<SortButton *>(bar.button(QStringLiteral("sortButton")));
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->toolTip(), QStringLiteral("Sort the files"));

    bar.click(QStringLiteral("sortButton"));
    // The click has to return with the menu still open, so the menu can't be run by a blocking
    // exec().
    EXPECT_TRUE(sort->menu()->isVisible());
    QStringList titles;
    for (QAction *action : sort->menu()->actions()) {
        titles << action->text();
        // Triggering an action from code doesn't close the menu, so all three can be tried in one
        // opening; it is closed by hand afterwards.
        action->trigger();
    }
    sort->menu()->close();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Length")}));
    EXPECT_EQ(bar.context.calls, (QStringList{QStringLiteral("sort Name"), QStringLiteral("sort Size"),
                                              QStringLiteral("sort Length")}));

    // The row is swapped for one without Sort, so the pointer to the sort button must not be used
    // from here on.
    bar.context.runActive = true;
    Q_EMIT bar.context.runStateChanged();
    EXPECT_EQ(bar.trailingItems(), QStringList{QStringLiteral("topBar.add:Add files")});
    bar.click(QStringLiteral("topBar.add"));
    EXPECT_EQ(bar.context.calls.last(), QStringLiteral("openPanel"));
}

TEST(TopBar, ShowsTheLocalModelBadgeOnlyWhileTheModelCanRun)
{
    Bar bar(QStringLiteral("ai.chatPdf"), pdfs(1));
    EXPECT_EQ(bar.trailingItems(), QStringList{QStringLiteral("topBar.add:Add PDFs")});

    bar.context.languageModelReady = true;
    // The selected tool is the same as before; the signal only makes the bar ask again whether the
    // model is ready.
    Q_EMIT bar.context.selectionChanged();
    EXPECT_EQ(bar.trailingItems(), QStringList{QStringLiteral("topBar.badge:") + TopBar::badgeText()});
    // The badge takes the whole trailing row: no add button stays beside it.
    EXPECT_TRUE(bar.trailing()->findChildren<QAbstractButton *>().isEmpty());
    EXPECT_EQ(bar.trailing()->findChild<pv::Label *>(QStringLiteral("topBar.badge.text"))->text(),
              QStringLiteral("On this computer · Local model"));
}

TEST(TopBar, AFinishedRunsStatusReplacesThePillAndShowsADetailOnlyWhenThereIsOne)
{
    Bar bar(QStringLiteral("video.compress"), pdfs(2));
    ASSERT_NE(qobject_cast<BatchPill *>(bar.leading()), nullptr);

    // A missing detail and an empty one must look alike, with a single label. Only a detail with
    // text gets a second label, led by a dot.
    const std::pair<std::optional<QString>, QStringList> cases[] = {
        {std::nullopt, {QStringLiteral("Compressed")}},
        {QString(), {QStringLiteral("Compressed")}},
        {QStringLiteral("in 1:05"), {QStringLiteral("Compressed"), QStringLiteral("· in 1:05")}},
    };
    for (const auto &[detail, texts] : cases) {
        bar.context.status = ResultStatus{QStringLiteral("Compressed"), detail};
        Q_EMIT bar.context.runStateChanged();
        flushEvents();
        QWidget *pill = bar.leading();
        ASSERT_EQ(pill->objectName(), QStringLiteral("topBarLeading.status"));
        QStringList shown;
        for (const pv::Label *label : pill->findChildren<pv::Label *>())
            shown << label->text();
        EXPECT_EQ(shown, texts);
    }

    bar.context.status.reset();
    bar.context.fileList = pdfs(1);
    // The file list changed too, but only the run signal is sent: when the status goes, the
    // leading part must read the files afresh and show one file's pill, not the earlier batch
    // pill.
    Q_EMIT bar.context.runStateChanged();
    EXPECT_NE(qobject_cast<FilePill *>(bar.leading()), nullptr);
    bar.context.fileList.clear();
    Q_EMIT bar.context.filesChanged();
    EXPECT_EQ(bar.bar->findChild<TopBarLeading *>()->currentCase(), TopBarLeading::Case::nothing);
}

TEST(TopBar, RebuildsOnlyThePartThatChangedAndLeavesNothingBehind)
{
    Bar bar(QStringLiteral("video.compress"), pdfs(2));
    // A QPointer turns null when its widget is deleted, which tells a part that was kept from one
    // that was rebuilt.
    const QPointer<QWidget> trailing = bar.trailing();
    const QPointer<QWidget> batch = bar.leading();

    bar.context.fileList = pdfs(3);
    Q_EMIT bar.context.filesChanged();
    flushEvents();
    EXPECT_EQ(bar.trailing(), trailing.data());
    EXPECT_EQ(bar.leading(), batch.data());
    // The same pill must have taken the new texts in place: three files of two pages make 6 pages.
    EXPECT_EQ(batch->findChild<pv::Label *>(QStringLiteral("batchPill.label"))->text(), QStringLiteral("3 PDFs"));
    EXPECT_EQ(batch->findChild<pv::Label *>(QStringLiteral("batchPill.detail"))->text(), QStringLiteral("· 6 pages"));

    bar.context.runActive = true;
    Q_EMIT bar.context.runStateChanged();
    flushEvents();
    // Starting the run removes Sort, so the trailing row is replaced and the old one must be gone,
    // while the leading pill stays.
    EXPECT_TRUE(trailing.isNull());
    EXPECT_EQ(bar.leading(), batch.data());

    const qsizetype before = bar.bar->findChildren<QWidget *>().size();
    // An even number of rounds brings the bar back to where the count was taken: 20 flips leave
    // the run active again, and the last round, 19, is odd and clears the status. Any difference
    // is then a widget left behind.
    for (int round = 0; round < 20; ++round) {
        bar.context.runActive = !bar.context.runActive;
        bar.context.status = round % 2 == 0 ? std::optional(ResultStatus{QStringLiteral("Done"), std::nullopt})
                                       : std::nullopt;
        Q_EMIT bar.context.runStateChanged();
        flushEvents();
    }
    EXPECT_EQ(bar.bar->findChildren<QWidget *>().size(), before);
}

TEST(RecentButton, OpensTheRecentListUnderItAndClosesOnASecondClickOrAPick)
{
    Bar bar;
    // No signal follows, so the list has to be read when the popover opens.
    bar.context.recentList = {{QUrl::fromLocalFile(QStringLiteral("/tmp/a.mov")),
                               QUrl::fromLocalFile(QStringLiteral("/tmp/a-small.mp4")), QStringLiteral("a.mov"),
                               QStringLiteral("Compressed · 2 MB")}};
    auto *recent = qobject_cast<RecentButton *>(bar.button(QStringLiteral("recentButton")));
    ASSERT_NE(recent, nullptr);

    bar.click(QStringLiteral("recentButton"));
    ASSERT_TRUE(recent->isPresented());
    auto *layer = bar.window.findChild<pv::PopoverLayer *>();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->findChild<RecentList *>(), nullptr);
    // Under the button, inside the window.
    const QRect button(recent->mapTo(&bar.window, QPoint(0, 0)), recent->size());
    // QRect's bottom() is the last row inside the button, so a panel that touches it passes. The
    // panel's geometry is in its parent's coordinates, so the comparison needs that parent to
    // start at the window's origin.
    EXPECT_GE(layer->panel()->geometry().top(), button.bottom());
    EXPECT_TRUE(bar.window.rect().contains(layer->panel()->geometry()));

    bar.click(QStringLiteral("recentButton"));
    EXPECT_FALSE(recent->isPresented());
    // The button reports the list as closed at once, but the layer itself is only deleted when
    // events are flushed.
    flushEvents();
    EXPECT_EQ(bar.window.findChild<pv::PopoverLayer *>(), nullptr);

    bar.click(QStringLiteral("recentButton"));
    auto *row = bar.window.findChild<RecentList *>()->findChild<QAbstractButton *>(QStringLiteral("recentList.row"));
    ASSERT_NE(row, nullptr);
    bool closedFirst = false;
    // Notes whether anything had been recorded at the moment of closing. The flag starts false, so
    // a layer that never reports closing fails as well as one that closes after the file was
    // opened.
    QObject::connect(bar.window.findChild<pv::PopoverLayer *>(), &pv::PopoverLayer::closed, &bar.window,
                     [&] { closedFirst = bar.context.calls.isEmpty(); });
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_TRUE(closedFirst);
    EXPECT_FALSE(recent->isPresented());
    EXPECT_EQ(bar.context.calls, QStringList{QStringLiteral("openRecent a.mov")});

    // A tool chosen (by its key) while the list is open replaces the button: the list goes with it.
    flushEvents();
    bar.click(QStringLiteral("recentButton"));
    const QPointer<pv::PopoverLayer> open = bar.window.findChild<pv::PopoverLayer *>();
    ASSERT_FALSE(open.isNull());
    bar.context.selectedId = QStringLiteral("video.compress");
    Q_EMIT bar.context.selectionChanged();
    flushEvents(); // the button goes
    flushEvents(); // then the layer it dismissed
    EXPECT_TRUE(open.isNull());
}

} // namespace
