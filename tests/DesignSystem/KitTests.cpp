/*
 * Exercises the small widget helpers directly: swapped children, keyed rows, a popover, values
 * inherited down the widget tree, a switch and shortcut text. Replaced or closed widgets are
 * destroyed by a deferred delete, so the tests check state right after the call, run
 * flushDeletes(), then check that a QPointer has become null. The popover tests share a fixture
 * that opens one layer over a shown window before each test.
 */
#include "DesignSystem/KeyHint.h"
#include "DesignSystem/Kit/Env.h"
#include "DesignSystem/Kit/KeyedList.h"
#include "DesignSystem/Kit/PopoverLayer.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/Switch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A null receiver delivers the pending deleteLater() calls of all objects in this thread, standing
// in for a return to the event loop.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(SwapHost, KeepsAnEqualKeysChildAndDeletesTheOldOneLater)
{
    pv::SwapHost host;
    int built = 0;
    const pv::Factory factory = [&built](QWidget *parent) {
        ++built;
        return new QWidget(parent);
    };
    host.show(QStringLiteral("a"), factory);
    // A QPointer turns null when its widget is destroyed, so the same variable can show the child
    // alive now and gone later.
    QPointer<QWidget> first = host.current();
    host.show(QStringLiteral("a"), factory);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(host.current(), first);

    host.show(QStringLiteral("b"), factory);
    EXPECT_EQ(built, 2);
    EXPECT_NE(host.current(), first);
    ASSERT_TRUE(first) << "the old child lives until the event loop deletes it";
    // The host is never shown, so isVisible() would be false regardless; isVisibleTo() tells
    // whether the old child itself was hidden.
    EXPECT_FALSE(first->isVisibleTo(&host));
    flushDeletes();
    EXPECT_FALSE(first);

    // Keys "0" to "49" each differ from the one before, so every pass builds a child and retires
    // the previous one.
    for (int i = 0; i < 50; ++i)
        host.show(QString::number(i), factory);
    flushDeletes();
    EXPECT_EQ(host.findChildren<QWidget *>().size(), 1) << "swaps leak nothing";
}

TEST(KeyedList, ReordersUpdatesAndDropsRowsWithoutRecreatingKeptOnes)
{
    QWidget list;
    auto *layout = new QVBoxLayout(&list);
    int made = 0;
    QStringList updated;
    pv::KeyedList<QString> rows(
        layout,
        [&made](const QString &id, QWidget *parent) {
            ++made;
            auto *row = new QWidget(parent);
            row->setObjectName(id);
            return row;
        },
        [&updated](QWidget *, const QString &id) { updated.append(id); });

    rows.setIds({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QWidget *a = rows.row(QStringLiteral("a"));
    QWidget *c = rows.row(QStringLiteral("c"));
    QPointer<QWidget> b = rows.row(QStringLiteral("b"));
    rows.setIds({QStringLiteral("c"), QStringLiteral("a")});
    EXPECT_EQ(made, 3);
    // The list is never cleared, so it also proves that the first setIds() did not call the
    // updater for rows it had just made; only kept rows get it, in their new order.
    EXPECT_EQ(updated, (QStringList{QStringLiteral("c"), QStringLiteral("a")}));
    EXPECT_EQ(rows.row(QStringLiteral("a")), a);
    EXPECT_EQ(layout->itemAt(0)->widget(), c);
    EXPECT_EQ(layout->itemAt(1)->widget(), a);
    // The dropped row leaves the layout at once, while its widget lives until the flush below.
    EXPECT_EQ(layout->count(), 2);
    flushDeletes();
    EXPECT_FALSE(b);
}

class PopoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        anchor = new QWidget(&window);
        // Near the bottom right corner: a 200 by 120 panel starting at the anchor's left edge
        // would reach x = 560 in a 400 wide window, so placement has to shift it.
        anchor->setGeometry(360, 270, 30, 20);
        window.show();
        // A fatal failure in SetUp() makes gtest skip the test body, so no test runs with a null
        // panel or layer.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        panel = new QWidget;
        panel->setFixedSize(200, 120);
        layer = pv::PopoverLayer::open(&window, panel, anchor);
    }

    QWidget window;
    QWidget *anchor = nullptr;
    QPointer<QWidget> panel;
    QPointer<pv::PopoverLayer> layer;
};

TEST_F(PopoverTest, StaysInsideTheWindow)
{
    const QRect placed = panel->geometry();
    EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(placed)) << placed.x() << "," << placed.y();
    EXPECT_EQ(placed.size(), QSize(200, 120));
    EXPECT_EQ(layer->geometry(), window.rect());
}

TEST_F(PopoverTest, ClosesOnEscapeButNotOnAClickInThePanel)
{
    QSignalSpy closed(layer.data(), &pv::PopoverLayer::closed);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(closed.count(), 0);
    QTest::keyClick(layer, Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    flushDeletes();
    EXPECT_FALSE(layer);
    EXPECT_FALSE(panel);
}

TEST_F(PopoverTest, ClosesOnAClickOutsideThePanel)
{
    QSignalSpy closed(layer.data(), &pv::PopoverLayer::closed);
    // The corner opposite the anchor, which the panel does not cover, so the layer gets the click.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(closed.count(), 1);
}

TEST(Env, TheInnermostWriterWinsAndDescendantsAreTold)
{
    struct Listener final : QWidget {
        using QWidget::QWidget;
        int told = 0;
        bool event(QEvent *event) override
        {
            // The comparison adds 0 or 1, and the event is still passed on to QWidget.
            told += event->type() == pv::env::changeEvent();
            return QWidget::event(event);
        }
    };
    QWidget outer;
    auto *inner = new QWidget(&outer);
    auto *leaf = new Listener(inner);
    EXPECT_EQ(pv::env::get<int>(leaf, pv::env::actionPlacement, 7), 7);
    pv::env::set(&outer, pv::env::actionPlacement, 1);
    pv::env::set(inner, pv::env::actionPlacement, 2);
    EXPECT_EQ(pv::env::get<int>(leaf, pv::env::actionPlacement, 0), 2);
    EXPECT_EQ(pv::env::get<int>(&outer, pv::env::actionPlacement, 0), 1);
    // One notice per set(), including the one made two levels up; both arrive without the event
    // loop running.
    EXPECT_EQ(leaf->told, 2);
}

TEST(Switch, AClickTogglesAndTheKnobFollows)
{
    pv::Switch toggle;
    toggle.resize(toggle.sizeHint());
    QSignalSpy toggled(&toggle, &QAbstractButton::toggled);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_EQ(toggled.count(), 1);
    // Compared exactly, so the knob must come to rest on the end value, not just close to it.
    EXPECT_TRUE(QTest::qWaitFor([&toggle] { return toggle.knobPosition() == 1.0; }));
    toggle.setChecked(false);
    EXPECT_TRUE(QTest::qWaitFor([&toggle] { return toggle.knobPosition() == 0.0; }));
}

TEST(KeyHint, CommandBecomesCtrl)
{
    // Only the ⌘ sign is replaced, wherever it stands in the text; other symbols such as ↩ stay,
    // and a hint without it comes back unchanged.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("⌘O"), QStringLiteral("Ctrl+O")},
        {QStringLiteral("⌘↩"), QStringLiteral("Ctrl+↩")},
        {QStringLiteral("⌘."), QStringLiteral("Ctrl+.")},
        {QStringLiteral("Add more files (⌘O)"), QStringLiteral("Add more files (Ctrl+O)")},
        {QStringLiteral("Esc"), QStringLiteral("Esc")},
    };
    for (const auto &[hint, text] : cases)
        EXPECT_EQ(pv::keyHintText(hint), text);
}

} // namespace
