/*
 * Tests the start page and its parts on their own: quick start cards, the row and full list of
 * recent files, the chips and the notice for tools that can't open. FakeShellContext supplies the
 * data, and its record of calls shows what a click asked for. Widgets are found by object name and
 * their text is read from the labels, so those names are part of what the tests rely on. Where
 * rows are rebuilt, posted events have to be flushed before anything is counted.
 */
#include "UI/Shell/FakeShellContext.h"

#include "UI/Shell/ComingSoonView.h"
#include "UI/Shell/HomeView.h"
#include "UI/Shell/QuickStartCard.h"
#include "UI/Shell/RecentChip.h"
#include "UI/Shell/RecentList.h"
#include "UI/Shell/RecentRow.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PopoverLayer.h"
#include "Model/ToolCatalog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Only the name usually matters to a test; the default paths have known video extensions, and the
// detail line is fixed.
ShellContext::Recent recent(const QString &name, const QString &source = QStringLiteral("/tmp/in.mov"),
                            const QString &output = QStringLiteral("/tmp/out.mp4"))
{
    return {QUrl::fromLocalFile(source), QUrl::fromLocalFile(output), name, QStringLiteral("Compressed · 2 MB")};
}

// Skips labels that are hidden within the root. isVisibleTo() asks whether a label would show if
// the root did, so this also works on a widget that was never shown.
QStringList texts(const QWidget &root, const QString &objectName)
{
    QStringList result;
    for (const pv::Label *label : root.findChildren<pv::Label *>(objectName))
        if (label->isVisibleTo(&root))
            result << label->text();
    return result;
}

/// Lets rebuilt rows appear (a layout shows a new child on the next turn) and replaced ones go.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents();
    // Plain sendPostedEvents() leaves deleteLater() requests waiting when no event loop runs, so
    // they are asked for by type. Without this, replaced rows would still be found and counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Cards follow the order of the quick start table. A start whose tool is not in the given list is
// dropped and the rest keep their order: without image.convert, four cards become three.
TEST(QuickStarts, OfferTheListedToolsInTableOrderAndDropTheMissingOnes)
{
    const QList<Tool> listed = QuickStarts::listedTools();
    QStringList all;
    for (const auto &[start, tool] : QuickStarts::cards(listed)) {
        EXPECT_EQ(start.id, tool.id);
        all << tool.id;
    }
    EXPECT_EQ(all, (QStringList{QStringLiteral("video.compress"), QStringLiteral("image.convert"),
                                QStringLiteral("pdf.pages"), QStringLiteral("video.subtitles")}));

    QList<Tool> withoutImages;
    for (const Tool &tool : listed)
        if (tool.id != QStringLiteral("image.convert"))
            withoutImages << tool;
    QStringList rest;
    for (const auto &[start, tool] : QuickStarts::cards(withoutImages))
        rest << start.title;
    EXPECT_EQ(rest, (QStringList{QStringLiteral("Shrink a video"), QStringLiteral("Merge PDFs"),
                                 QStringLiteral("Add subtitles")}));
}

// Covers both states of the recent row on one page: hidden while there are no recents, and shown
// once the context announces one.
TEST(HomeView, ShowsCardsThatSelectTheirToolAndNoRecentRowWithoutRecents)
{
    FakeShellContext context;
    HomeView home(context);
    home.resize(1000, 700);
    home.show();

    // The row exists even while hidden, so this checks its visibility, not its absence.
    EXPECT_FALSE(home.findChild<RecentRow *>()->isVisibleTo(&home));
    const QList<QuickStartCard *> cards = home.findChildren<QuickStartCard *>();
    ASSERT_EQ(cards.size(), 4);
    auto *card = home.findChild<QuickStartCard *>(QStringLiteral("quickStart.image.convert"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->accessibleName(), QStringLiteral("HEIC to JPG. iPhone photos that open everywhere"));
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    // Comparing the whole record also proves that the click asked for nothing else.
    EXPECT_EQ(context.calls, QStringList{QStringLiteral("select image.convert")});

    context.recentList = {recent(QStringLiteral("a.mov"))};
    // Filling the list emits nothing, so the page learns of the change only through this signal.
    Q_EMIT context.recentsChanged();
    EXPECT_TRUE(home.findChild<RecentRow *>()->isVisibleTo(&home));
}

// Chips and placeholders together make three places: two recents give two chips and one
// placeholder, five give three chips and none.
struct RowCase {
    int recents;
    int chips;
    int placeholders;
};

class RecentRowChips : public ::testing::TestWithParam<RowCase> {};

// The row is 760 wide, so a third is about 253 and the limit of half is 380. A lone chip stretched
// over the row would break that limit.
TEST_P(RecentRowChips, ShowTheNewestThreeAndKeepEachAThirdWide)
{
    FakeShellContext context;
    for (int index = 0; index < GetParam().recents; ++index)
        context.recentList << recent(QStringLiteral("clip%1.mov").arg(index));
    RecentRow row(context);
    row.resize(760, 120);
    row.show();
    // The chips must be laid out before their widths are read and the click is aimed.
    flushDeletes();

    const QList<RecentChip *> chips = row.findChildren<RecentChip *>();
    ASSERT_EQ(chips.size(), GetParam().chips);
    EXPECT_EQ(row.findChildren<QWidget *>(QStringLiteral("recentRow.placeholder")).size(), GetParam().placeholders);
    QStringList names = texts(row, QStringLiteral("recentChip.name"));
    QStringList expected;
    for (int index = 0; index < GetParam().chips; ++index)
        expected << QStringLiteral("clip%1.mov").arg(index);
    EXPECT_EQ(names, expected);
    // A lone chip takes a third of the row, not all of it.
    EXPECT_LT(chips.first()->width(), row.width() / 2);
    // Index 0 is the first entry of the context's list, so the click must open clip0.mov.
    QTest::mouseClick(chips.first(), Qt::LeftButton, {}, chips.first()->rect().center());
    EXPECT_EQ(context.calls, QStringList{QStringLiteral("openRecent clip0.mov")});
}

INSTANTIATE_TEST_SUITE_P(Counts, RecentRowChips,
                         ::testing::Values(RowCase{1, 1, 2}, RowCase{2, 2, 1}, RowCase{3, 3, 0}, RowCase{5, 3, 0}));

// Uses five recents, more than the row's three chips, so the popover has to list entries that the
// row leaves out.
TEST(RecentRow, ShowAllListsEveryRecentAndAPickClosesThePopoverBeforeOpening)
{
    FakeShellContext context;
    for (int index = 0; index < 5; ++index)
        context.recentList << recent(QStringLiteral("clip%1.mov").arg(index));
    QWidget window;
    window.resize(900, 700);
    auto *row = new RecentRow(context, &window);
    row->setGeometry(50, 50, 760, 120);
    window.show();

    auto *showAll = row->findChild<QAbstractButton *>(QStringLiteral("recentRow.showAll"));
    QTest::mouseClick(showAll, Qt::LeftButton, {}, showAll->rect().center());
    ASSERT_TRUE(row->showsAll());
    // Searched from the window, since the popover need not be a child of the row.
    auto *list = window.findChild<RecentList *>();
    ASSERT_NE(list, nullptr);
    QStringList expected;
    for (const auto &entry : context.recentList)
        expected << entry.sourceName;
    EXPECT_EQ(texts(*list, QStringLiteral("recentList.name")), expected);

    // Position 2 is the third row, so the pick must open clip2.mov; a mix-up with the first or
    // last entry would show.
    auto *third = list->findChildren<QAbstractButton *>(QStringLiteral("recentList.row")).at(2);
    bool closedFirst = false;
    // The connection is direct within one thread, so the lambda runs at the moment of closing. An
    // empty record then proves that openRecent had not been called yet.
    QObject::connect(window.findChild<pv::PopoverLayer *>(), &pv::PopoverLayer::closed, row,
                     [&] { closedFirst = context.calls.isEmpty(); });
    QTest::mouseClick(third, Qt::LeftButton, {}, third->rect().center());
    EXPECT_TRUE(closedFirst);
    EXPECT_FALSE(row->showsAll());
    EXPECT_EQ(context.calls, QStringList{QStringLiteral("openRecent clip2.mov")});
}

// The list is never shown; texts() still finds its label because it tests visibility relative to
// the list.
TEST(RecentList, WithoutRecentsSaysWhereFinishedFilesGo)
{
    FakeShellContext context;
    RecentList list(context, {});
    EXPECT_EQ(texts(list, QStringLiteral("recentList.empty")),
              QStringList{QStringLiteral("Files you finish show up here.")});
    EXPECT_TRUE(list.findChildren<QAbstractButton *>().isEmpty());
}

// The kind expected for a pair of paths, and whether the chip draws a document tile instead of a
// thumbnail.
struct ChipKindCase {
    const char *output;
    const char *source;
    FileKind kind;
    bool documentTile;
};

class RecentChipKind : public ::testing::TestWithParam<ChipKindCase> {};

// The output's extension decides if it is known, then the source's, and document is the last
// resort. So out.zzq with in.png gives image, while out.mp4 with in.pdf gives video.
TEST_P(RecentChipKind, ComesFromTheOutputThenTheSourceThenDocument)
{
    FakeShellContext context;
    const ShellContext::Recent entry = recent(QStringLiteral("x"), QString::fromLatin1(GetParam().source),
                                              QString::fromLatin1(GetParam().output));
    EXPECT_EQ(RecentChip::kind(entry), GetParam().kind);
    RecentChip chip(entry, context.thumbnails(), {});
    EXPECT_EQ(chip.findChild<QWidget *>(QStringLiteral("recentChip.document")) != nullptr, GetParam().documentTile);
    // The opposite of the check above: a chip has one of the two tiles, never both or neither.
    EXPECT_EQ(chip.findChild<QWidget *>(QStringLiteral("recentChip.thumbnail")) != nullptr, !GetParam().documentTile);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecentChipKind,
    ::testing::Values(ChipKindCase{"/gone/out.mp4", "/gone/in.pdf", FileKind::video, false},
                      ChipKindCase{"/gone/out.zzq", "/gone/in.pdf", FileKind::pdf, true},
                      ChipKindCase{"/gone/out.zzq", "/gone/in.png", FileKind::image, false},
                      ChipKindCase{"/gone/out.zzq", "/gone/in.zzq", FileKind::document, true}));

// Qt draws text that looks like markup as rich text, so a file name with tags could vanish or
// change. The tooltip must hold the path escaped, while the label and the accessible name keep the
// plain characters.
TEST(RecentChip, ShowsNamesAndPathsLiterally)
{
    FakeShellContext context;
    const ShellContext::Recent entry = recent(QStringLiteral("<img src=x>.mp4"), QStringLiteral("/tmp/<img src=x>.mp4"),
                                              QStringLiteral("/tmp/<b>out</b>.mp4"));
    RecentChip chip(entry, context.thumbnails(), {});
    EXPECT_EQ(texts(chip, QStringLiteral("recentChip.name")), QStringList{QStringLiteral("<img src=x>.mp4")});
    EXPECT_TRUE(chip.toolTip().contains(QStringLiteral("/tmp/&lt;b&gt;out&lt;/b&gt;.mp4"))) << chip.toolTip().toStdString();
    EXPECT_EQ(chip.accessibleName(), QStringLiteral("<img src=x>.mp4, Compressed · 2 MB"));
}

// One tool, whether its requirement is met, and the sentence to expect.
struct ComingSoonCase {
    const char *toolId;
    bool met;
    const char *message;
};

class ComingSoonMessage : public ::testing::TestWithParam<ComingSoonCase> {};

TEST_P(ComingSoonMessage, SaysWhyTheToolCannotOpen)
{
    const Tool tool = *ToolCatalog::tool(QString::fromLatin1(GetParam().toolId));
    ComingSoonView view(tool, GetParam().met);
    EXPECT_EQ(texts(view, QStringLiteral("comingSoon.name")), QStringList{tool.name});
    EXPECT_EQ(texts(view, QStringLiteral("comingSoon.message")), QStringList{QString::fromUtf8(GetParam().message)});
    // The notice offers nothing to press, whether or not the requirement is met.
    EXPECT_TRUE(view.findChildren<QAbstractButton *>().isEmpty());
}

// ai.summarize appears with both values, which shows that the message follows the flag and not the
// tool alone.
INSTANTIATE_TEST_SUITE_P(Requirements, ComingSoonMessage,
                         ::testing::Values(ComingSoonCase{"video.compress", true, "Coming soon"},
                                           ComingSoonCase{"ai.summarize", false, "Needs a local language model."},
                                           ComingSoonCase{"ai.summarize", true, "Coming soon"},
                                           ComingSoonCase{"ai.translate", false, "Needs a translation engine."}));

} // namespace
