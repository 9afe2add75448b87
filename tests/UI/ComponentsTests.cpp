/*
 * Drives the shared components with simulated mouse and key input, then reads the outcome from
 * child widgets found by object name, so those names are part of what is tested. Callbacks passed
 * to the components only raise counters, which lets a test tell one call from two or none. Tests
 * that send input first show their window and wait until it is exposed or active. Expected fills
 * and icon colours use the light variants and are often read straight after a change, so they rely
 * on a light palette and instant animations.
 */
#include "UI/Components/AddMoreRow.h"
#include "UI/Components/OptionRadioList.h"
#include "UI/Components/PrimaryActionBar.h"
#include "UI/Components/ToolEmptyState.h"
#include "UI/Components/ToolHeader.h"

#include "DesignSystem/Kit/Env.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "Model/ToolCatalog.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Returns a placeholder holding the object name when the label is absent, so the comparison in the
// caller fails with a readable message instead of dereferencing null.
QString labelText(const QWidget *view, const char *name)
{
    const auto *label = view->findChild<pv::Label *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// The callbacks made by `emptySpec` hold a reference to this, so it has to be declared before the
// view and outlive it.
struct Calls {
    int choose = 0;
    int folder = 0;
};

// A callback that isn't asked for stays empty, and the tests expect the view to leave out the
// matching button. The tool id must exist in the catalogue because the lookup is dereferenced at
// once. The prompt and formats are sample texts that don't depend on that tool.
ToolEmptyState::Spec emptySpec(Calls &calls, bool withChoose, bool withFolder)
{
    ToolEmptyState::Spec spec{*ToolCatalog::tool(QStringLiteral("video.compress")),
                              QStringLiteral("Drop photos to find duplicates"),
                              QStringLiteral("HEIC · JPEG · PNG · TIFF"),
                              {},
                              {}};
    if (withChoose)
        spec.onChoose = [&calls] { ++calls.choose; };
    if (withFolder)
        spec.onChooseFolder = [&calls] { ++calls.folder; };
    return spec;
}

TEST(ToolEmptyState, TextsFollowWhetherTheOpenPanelIsOffered)
{
    Calls calls;
    // This view is never shown: the texts and the presence of children are settled by construction
    // alone.
    ToolEmptyState offered(emptySpec(calls, true, false));
    EXPECT_EQ(labelText(&offered, "toolEmptyState.hint"), QStringLiteral("or drop them here. Ctrl+O"));
    auto *link = offered.findChild<QAbstractButton *>(QStringLiteral("toolEmptyState.choose"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), QStringLiteral("Choose files…"));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(offered.findChild<QPushButton *>(QStringLiteral("toolEmptyState.chooseFolder")), nullptr);
    EXPECT_EQ(labelText(&offered, "toolEmptyState.formats"), QStringLiteral("HEIC · JPEG · PNG · TIFF"));

    ToolEmptyState::Spec withoutFormats = emptySpec(calls, false, true);
    // With no formats the label must not exist at all, which is why the check below looks for null
    // and not for empty text.
    withoutFormats.formats.reset();
    ToolEmptyState dropOnly(withoutFormats);
    EXPECT_EQ(labelText(&dropOnly, "toolEmptyState.hint"), QStringLiteral("Drop here, or add with Ctrl+O"));
    EXPECT_EQ(dropOnly.findChild<QAbstractButton *>(QStringLiteral("toolEmptyState.choose")), nullptr);
    auto *folder = dropOnly.findChild<QPushButton *>(QStringLiteral("toolEmptyState.chooseFolder"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->text(), QStringLiteral("Choose a folder…"));
    EXPECT_EQ(dropOnly.findChild<pv::Label *>(QStringLiteral("toolEmptyState.formats")), nullptr);
}

TEST(ToolEmptyState, ClicksCallOnlyTheirOwnAction)
{
    Calls calls;
    ToolEmptyState view(emptySpec(calls, true, true));
    view.resize(900, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // The point is clear of both buttons, so this count comes from the view's own handling of
    // clicks on its background.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 10)); // inside the 32-px margin
    EXPECT_EQ(calls.choose, 1);
    auto *link = view.findChild<QAbstractButton *>(QStringLiteral("toolEmptyState.choose"));
    // The link lies on a surface that is itself clickable. The count must go from 1 to 2; a 3
    // would mean that both the link and the view had answered the same click.
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    EXPECT_EQ(calls.choose, 2);
    auto *folder = view.findChild<QPushButton *>(QStringLiteral("toolEmptyState.chooseFolder"));
    QTest::mouseClick(folder, Qt::LeftButton, {}, folder->rect().center());
    EXPECT_EQ(calls.folder, 1);
    EXPECT_EQ(calls.choose, 2) << "the folder button never opens the Open panel";

    // The width limit is checked on the prompt's parent, since the label itself may be narrower
    // than the content column.
    const QWidget *prompt = view.findChild<pv::Label *>(QStringLiteral("toolEmptyState.prompt"));
    EXPECT_LE(prompt->parentWidget()->width(), ToolEmptyState::maxContentWidth);
}

TEST(ToolEmptyState, WithoutOnChooseAClickDoesNothingAndTheDropTargetTurnsTheIconAccent)
{
    Calls calls;
    ToolEmptyState view(emptySpec(calls, false, false));
    view.resize(700, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    // The counters only go up, so a sum of zero proves that neither action ran.
    EXPECT_EQ(calls.choose + calls.folder, 0);

    auto *icon = view.findChild<pv::SymbolView *>(QStringLiteral("toolEmptyState.icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->currentColor(), Palette::secondaryLabel.light);
    view.setDropTarget(true);
    EXPECT_EQ(icon->currentColor(), Palette::accent);
    // Turning the drop target off has to bring the resting colour back, not just stop further
    // changes.
    view.setDropTarget(false);
    EXPECT_EQ(icon->currentColor(), Palette::secondaryLabel.light);
}

TEST(AddMoreRow, IsATallQuietButtonThatFillsOnHover)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    int added = 0;
    auto *row = new AddMoreRow([&added] { ++added; });
    layout->addWidget(row);
    // The stretch takes the spare height and keeps the row at the top, leaving empty window below
    // it for the pointer to move to at the end of the test.
    layout->addStretch();
    window.resize(500, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(labelText(row, "addMoreRow.title"), QStringLiteral("Add more…"));
    EXPECT_EQ(row->accessibleName(), QStringLiteral("Add more files"));
    EXPECT_EQ(row->toolTip(), QStringLiteral("Add more files (Ctrl+O)"));
    EXPECT_GE(row->height(), 56);

    // At rest the fill is fully transparent, so only the alpha is compared and the colour behind
    // it doesn't matter.
    EXPECT_EQ(row->currentFill().alpha(), 0);
    // Pointing 5 pixels from the right edge shows that hover and click work out to the end of the
    // row, not just over its title.
    QTest::mouseMove(row, QPoint(row->width() - 5, row->height() / 2));
    // Hover changes arrive through the event loop, so the test polls for them instead of reading
    // the flag straight after the move.
    ASSERT_TRUE(QTest::qWaitFor([row] { return row->isHovered(); }));
    EXPECT_EQ(row->currentFill(), Palette::quaternary.light);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 5, row->height() / 2));
    EXPECT_EQ(added, 1);
    QTest::mouseMove(&window, QPoint(5, window.height() - 5));
    ASSERT_TRUE(QTest::qWaitFor([row] { return !row->isHovered(); }));
    EXPECT_EQ(row->currentFill().alpha(), 0);
}

// Shows a two-option list with `h264` chosen. Each test gets its own list and spy, so signal
// counts start from zero.
class OptionRadioListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.setSelection(QStringLiteral("h264"));
        list.resize(360, list.sizeHint().height());
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    // Reads the state as drawn, through the name of the row's check symbol, and not through the
    // list's own selection. The id has to be one of the two options in `list`.
    QString checkOf(const char *id) const
    {
        return list.findChild<pv::SymbolView *>(QStringLiteral("optionRadioList.%1.check").arg(QLatin1String(id)))
            ->name();
    }

    OptionRadioList list{{{QStringLiteral("sameAsSource"), QStringLiteral("Same as source"), QStringLiteral("Keeps it")},
                          {QStringLiteral("h264"), QStringLiteral("H.264"), QStringLiteral("Plays everywhere")}}};
    // The spy is connected before SetUp selects `h264`. A `setSelection` that emitted the signal
    // would therefore already have raised the count, and both tests would fail on it. It is
    // declared after `list` because it is built from it.
    QSignalSpy changed{&list, &OptionRadioList::selectionChanged};
};

TEST_F(OptionRadioListTest, AClickInABlankPartOfAnotherRowSelectsIt)
{
    EXPECT_EQ(checkOf("h264"), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(checkOf("sameAsSource"), QStringLiteral("circle"));
    EXPECT_EQ(list.row(QStringLiteral("h264"))->currentFill(), Palette::accentSubtle.light);
    EXPECT_EQ(list.row(QStringLiteral("sameAsSource"))->currentFill().alpha(), 0);

    pv::Button *row = list.row(QStringLiteral("sameAsSource"));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 60, row->height() / 2));
    // Fatal, because the next line takes the first recorded signal and there must be one.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().toString(), QStringLiteral("sameAsSource"));
    EXPECT_EQ(checkOf("sameAsSource"), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(checkOf("h264"), QStringLiteral("circle"));
}

TEST_F(OptionRadioListTest, TheSelectedRowIgnoresClicksAndAnOutsideChangeMovesTheCheckSilently)
{
    // This pointer is used again after the selection has moved, so rows must be updated in place
    // and not rebuilt.
    pv::Button *selected = list.row(QStringLiteral("h264"));
    QTest::mouseClick(selected, Qt::LeftButton, {}, selected->rect().center());
    EXPECT_EQ(changed.count(), 0);

    list.setSelection(QStringLiteral("sameAsSource"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(checkOf("sameAsSource"), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(list.row(QStringLiteral("sameAsSource"))->currentFill(), Palette::accentSubtle.light);
    EXPECT_EQ(selected->currentFill().alpha(), 0);
}

// Nests the bar in a container inside the window. The placement is set on the container, so the
// bar has to pick it up from its parent, while keys are sent to the window. `calls` counts each
// run of the bar's action, whether by click or by shortcut.
class ActionBarTest : public ::testing::Test {
protected:
    PrimaryActionBar *addBar(PrimaryActionBar::Kind kind, bool isEnabled, std::optional<QString> subtitle = {})
    {
        auto *bar = new PrimaryActionBar({QStringLiteral("Export"), subtitle, kind, isEnabled, [this] { ++calls; }},
                                         &container);
        layout->addWidget(bar);
        return bar;
    }
    // Waits for an active window and not merely an exposed one, because Qt matches widget
    // shortcuts against the active window.
    void showWindow()
    {
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Order matters here: members are destroyed in reverse, so `container` goes first and takes
    // itself off the window's list of children. Declared the other way round, the window would try
    // to delete a member it didn't allocate. The two layouts belong to their widgets.
    QWidget window;
    QWidget container{&window};
    QVBoxLayout *layout = new QVBoxLayout(&container);
    QVBoxLayout *windowLayout = new QVBoxLayout(&window);
    int calls = 0;

    void SetUp() override { windowLayout->addWidget(&container); }
};

TEST_F(ActionBarTest, ASuppressedBarTakesNoSpaceAndItsShortcutDoesNothing)
{
    // Set before the bar is built, so the bar starts out suppressed and has no button.
    pv::env::set(&container, pv::env::actionPlacement, int(ActionPlacement::suppressed));
    PrimaryActionBar *bar = addBar(PrimaryActionBar::Kind::prominent, true);
    showWindow();
    EXPECT_FALSE(bar->isVisibleTo(&window));
    EXPECT_EQ(bar->button(), nullptr);
    QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(calls, 0);

    // Changes the placement under a live bar, which must create its button and reappear without
    // being rebuilt.
    pv::env::set(&container, pv::env::actionPlacement, int(ActionPlacement::inline_));
    ASSERT_NE(bar->button(), nullptr);
    EXPECT_TRUE(bar->isVisibleTo(&window));
}

TEST_F(ActionBarTest, ADisabledProminentBarIgnoresClickAndShortcutUntilEnabled)
{
    PrimaryActionBar *bar = addBar(PrimaryActionBar::Kind::prominent, false);
    showWindow();
    QPushButton *button = bar->button();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // The key goes to the window and not to the button, so only a shortcut can pick it up.
    QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(calls, 0);

    // The same button pointer is used afterwards, so enabling must change the existing button.
    // Click and shortcut then add one call each: 0, 1, 2.
    bar->setActionEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(calls, 1);
    QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionBarTest, ACancelBarFiresOnCtrlPeriodWhateverIsEnabledSays)
{
    // Passes false for enabled on purpose: the cancel kind must ignore it and keep its button
    // usable.
    PrimaryActionBar *bar = addBar(PrimaryActionBar::Kind::cancel, false, QStringLiteral("13%"));
    showWindow();
    EXPECT_TRUE(bar->button()->isEnabled());
    QTest::keyClick(&window, Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(calls, 1);
    QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(calls, 1) << "Ctrl+Return belongs to the prominent kind";
    auto *subtitle = bar->findChild<pv::Label *>(QStringLiteral("primaryActionBar.subtitle"));
    EXPECT_TRUE(subtitle->isVisibleTo(bar));
    EXPECT_EQ(subtitle->text(), QStringLiteral("13%"));
    // Digits of equal width keep a running percentage from shifting as it changes.
    EXPECT_TRUE(subtitle->monoDigits());

    // The label is hidden and not deleted, so the pointer found above stays valid.
    bar->setSubtitle(std::nullopt);
    EXPECT_FALSE(subtitle->isVisibleTo(bar)) << "no subtitle: the button only";
}

TEST(ToolHeader, ShowsTheToolsNameAndSummary)
{
    // The expected texts come from the catalogue entry, so rewording the tool doesn't break this
    // test.
    const Tool tool = *ToolCatalog::tool(QStringLiteral("video.trim"));
    ToolHeader header(tool);
    EXPECT_EQ(labelText(&header, "toolHeader.name"), tool.name);
    EXPECT_EQ(labelText(&header, "toolHeader.summary"), tool.summary);
    EXPECT_EQ(header.findChild<pv::SymbolView *>(QStringLiteral("toolHeader.icon"))->name(), tool.symbol);
}

} // namespace
