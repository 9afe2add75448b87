#include "UI/Components/ScrollAreaAccessible.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QGraphicsView>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A screen reader counts a scroll area's children, then asks for them by index; a scroll bar can hide in
// between, and the stale index must read as no child rather than past the end of the list.
TEST(ScrollAreaAccessible, AChildIndexCountedBeforeAScrollBarHidesReadsAsNoChild)
{
    ScrollAreaAccessible::install();
    QScrollArea area;
    area.resize(200, 120);
    auto *content = new QWidget;
    content->setMinimumSize(150, 600);
    area.setWidget(content);
    area.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return area.verticalScrollBar()->isVisible(); }, 5000));

    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(&area);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Client);
    ASSERT_EQ(element->childCount(), 2); // the viewport and the vertical bar's container
    EXPECT_EQ(element->child(0)->object(), area.viewport());
    EXPECT_EQ(element->indexOfChild(element->child(1)), 1);
    const int counted = element->childCount();

    content->setMinimumSize(100, 50);
    content->resize(100, 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !area.verticalScrollBar()->isVisible(); }, 5000));
    EXPECT_EQ(element->childCount(), 1);
    EXPECT_EQ(element->child(counted - 1), nullptr);
    EXPECT_EQ(element->child(-1), nullptr);
    EXPECT_EQ(element->child(0)->object(), area.viewport());
}

TEST(ScrollAreaAccessible, ViewsWithTheirOwnElementsKeepThem)
{
    ScrollAreaAccessible::install();
    QListView list;
    QGraphicsView graphics;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&list)->role(), QAccessible::List);
    // A graphics view is a plain scroll area to Qt's accessibility, so it is served here too.
    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(&graphics);
    EXPECT_EQ(element->role(), QAccessible::Client);
    EXPECT_EQ(element->child(5), nullptr);
}

} // namespace
