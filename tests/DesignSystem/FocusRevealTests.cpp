// A control that takes the keyboard focus inside a scrolled area comes into sight, however it got the focus:
// Tab, a click on the part of it still in view, or a screen reader's focus action.

#include "DesignSystem/Kit/FocusReveal.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

enum class Way { program, screenReader, click, tab };

struct RevealCase {
    const char *name;
    Way way;
};

void PrintTo(const RevealCase &c, std::ostream *out) { *out << c.name; }

/// A window whose scroll area shows the first of twelve buttons and part of the second.
struct ScrolledWindow {
    QWidget window;
    QScrollArea *area = new QScrollArea(&window);
    QList<QPushButton *> buttons;

    ScrolledWindow()
    {
        auto *outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(area);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (int i = 0; i < 12; ++i) {
            auto *button = new QPushButton(QStringLiteral("Button %1").arg(i + 1), page);
            button->setFixedHeight(60);
            button->setFocusPolicy(Qt::StrongFocus);
            buttons << button;
            column->addWidget(button);
        }
        area->setWidgetResizable(true);
        area->setWidget(page);
        window.resize(300, 90);
        new pv::FocusReveal(&window);
    }

    bool inSight(const QWidget *widget) const
    {
        return area->viewport()->rect().contains(QRect(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size()));
    }
};

class FocusRevealWays : public ::testing::TestWithParam<RevealCase> {};

TEST_P(FocusRevealWays, BringTheFocusedControlIntoSight)
{
    ScrolledWindow shown;
    shown.window.show();
    shown.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
    QPushButton *first = shown.buttons.first();
    QPushButton *target = GetParam().way == Way::click ? shown.buttons.at(1) : shown.buttons.last();
    first->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }, 5000));
    ASSERT_FALSE(shown.inSight(target));
    QSignalSpy clicked(target, &QAbstractButton::clicked);

    switch (GetParam().way) {
    case Way::program: target->setFocus(Qt::OtherFocusReason); break;
    case Way::screenReader: {
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(target);
        ASSERT_NE(element, nullptr);
        ASSERT_NE(element->actionInterface(), nullptr);
        element->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        break;
    }
    case Way::click: {
        // On the part still in view, through the window as a pointer would: the press takes the focus, and
        // nothing moves under the pointer before the release finishes the click.
        const QPoint at = target->mapTo(&shown.window, QPoint(target->width() / 2, 10));
        QTest::mousePress(shown.window.windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(shown.inSight(target)) << "moved while pressed";
        QTest::mouseRelease(shown.window.windowHandle(), Qt::LeftButton, {}, at);
        break;
    }
    case Way::tab:
        for (int i = 1; i < shown.buttons.size(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        break;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return target->hasFocus(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.inSight(target); }, 5000))
        << "scrolled to " << shown.area->verticalScrollBar()->value();
    if (GetParam().way == Way::click) {
        EXPECT_EQ(clicked.count(), 1) << "the click was lost";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, FocusRevealWays,
                         ::testing::Values(RevealCase{"Program", Way::program}, RevealCase{"ScreenReader", Way::screenReader},
                                           RevealCase{"Click", Way::click}, RevealCase{"Tab", Way::tab}),
                         [](const ::testing::TestParamInfo<RevealCase> &info) { return std::string(info.param.name); });

// A control taller than the view that is partly in sight already stays where it is: scrolling could only move
// it away from where the person clicked or looks.
TEST(FocusReveal, LeavesAControlTallerThanTheViewWhereItIsWhenPartlyInSight)
{
    ScrolledWindow shown;
    QPushButton *tall = shown.buttons.at(1);
    tall->setFixedHeight(400);
    shown.window.show();
    shown.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
    tall->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tall->hasFocus(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.area->verticalScrollBar()->value(), 0);

    // Out of sight, it is brought in.
    shown.buttons.last()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.inSight(shown.buttons.last()); }, 5000));
    tall->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QRect inView(tall->mapTo(shown.area->viewport(), QPoint(0, 0)), tall->size());
        return shown.area->viewport()->rect().intersects(inView);
    }, 5000));
}

} // namespace
