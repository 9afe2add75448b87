// The caption list as a screen reader meets it: every row an item that reads what the row shows, the live
// row's item holding its controls, the focus moving in them reported on elements of the list; a caption retyped
// and split through those elements alone, as a screen reader's user does it; a painted row's focus action
// bringing the live row and the keyboard there.

#include "UI/Subtitles/SubtitlesScreensFixture.h"

#include "App/ToolModels/SubtitlesModel.h"

#include "UI/AccessibilityWalk.h"

#include <QAccessible>
#include <QMenu>

#include <functional>

#include <gtest/gtest.h>

namespace {

QAccessibleInterface *named(QAccessibleInterface *root, const QString &name)
{
    return descendant(root, [&name](QAccessibleInterface *element) { return element->text(QAccessible::Name) == name; });
}

class CaptionListAccessible : public SubtitlesScreensTest {
protected:
    QAccessibleInterface *captions() const { return QAccessible::queryAccessibleInterface(list()); }
};

TEST_F(CaptionListAccessible, TheLiveRowsItemHoldsItsControlsAndTheFocusInThemLandsInTheList)
{
    openWithCaptions();
    ASSERT_EQ(subs().selectedCaptionID(), subs().captions().at(0).id);
    CaptionRow *live = row(0);
    QAccessibleInterface *elements = captions();
    ASSERT_EQ(elements->role(), QAccessible::List);
    ASSERT_EQ(elements->childCount(), 3);

    // Every row is an item that reads what it shows; the live one is the live row itself.
    const QStringList shown{QStringLiteral("0:00.2, hello world"), QStringLiteral("0:03.0, second line"),
                            QStringLiteral("0:06.0, hello again")};
    for (int index = 0; index < 3; ++index) {
        QAccessibleInterface *item = elements->child(index);
        ASSERT_NE(item, nullptr) << index;
        EXPECT_EQ(item->role(), QAccessible::ListItem) << index;
        EXPECT_EQ(item->text(QAccessible::Name), shown[index]);
        EXPECT_EQ(item->parent(), elements) << index;
        EXPECT_EQ(elements->indexOfChild(item), index);
    }
    QAccessibleInterface *item = elements->child(0);
    EXPECT_EQ(item->object(), live);
    EXPECT_EQ(item->text(QAccessible::Description), QStringLiteral("Selected"));
    EXPECT_EQ(elements->child(1)->object(), nullptr) << "the second row must be painted for the case to mean anything";

    // Its controls are its children, as the row shows them.
    for (const QString &control : {QStringLiteral("Seek to 0:00"), QStringLiteral("Merge, split or delete this caption"),
                                   QStringLiteral("Move start 0.1s earlier"), QStringLiteral("Move start 0.1s later"),
                                   QStringLiteral("Move end 0.1s earlier"), QStringLiteral("Move end 0.1s later")})
        EXPECT_NE(named(item, control), nullptr) << control.toStdString();
    QAccessibleInterface *text = named(item, QStringLiteral("Caption"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->textInterface(), nullptr);
    EXPECT_EQ(text->textInterface()->text(0, text->textInterface()->characterCount()), QStringLiteral("hello world"));

    // Tab from the time to the text: the element reported to take the focus is the text's, in the list.
    QWidget *time = live->findChild<QWidget *>(QStringLiteral("captionRow.time"));
    time->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([time] { return time->hasFocus(); }, 2000));
    QTest::keyClick(time, Qt::Key_Tab);
    ASSERT_TRUE(live->field()->hasFocus());
    QAccessibleInterface *focused = focusedElement();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->object(), live->field());
    EXPECT_TRUE(reachableFrom(window.get(), focused));

    // On past the row's last control into the next row: its time, in the list as well.
    for (int guard = 0; guard < 10 && live->isAncestorOf(QApplication::focusWidget()); ++guard)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    CaptionRow *next = list()->row(subs().captions().at(1).id);
    ASSERT_NE(next, nullptr);
    focused = focusedElement();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->object(), next->findChild<QWidget *>(QStringLiteral("captionRow.time")));
    EXPECT_TRUE(reachableFrom(window.get(), focused));
    EXPECT_EQ(captions()->child(1)->object(), next);
}

// A screen reader's user writes the text through the field's element and splits the caption through the menu
// button's and the menu item's actions, without a key or a click: each does what the keyboard and the mouse do.
TEST_F(CaptionListAccessible, ACaptionIsRetypedAndSplitThroughItsElementsAlone)
{
    openWithCaptions();
    QAccessibleInterface *item = captions()->child(0);
    ASSERT_NE(item, nullptr);
    QAccessibleInterface *text = named(item, QStringLiteral("Caption"));
    ASSERT_NE(text, nullptr);
    QAccessibleEditableTextInterface *editable = text->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    const QString retyped = QStringLiteral("good morning to you all");
    editable->replaceText(0, text->textInterface()->characterCount(), retyped);
    // Written without the focus, it is committed as leaving the field commits, in one undoable step.
    ASSERT_TRUE(QTest::qWaitFor([&] { return subs().captions().at(0).text == retyped; }, 2000)) << subs().captions().at(0).text.toStdString();
    EXPECT_EQ(window->undoStack().undoText(), QStringLiteral("Edit Caption"));
    EXPECT_FALSE(subs().editingCaptionID());

    QAccessibleInterface *menuButton = named(item, QStringLiteral("Merge, split or delete this caption"));
    ASSERT_NE(menuButton, nullptr);
    ASSERT_NE(menuButton->actionInterface(), nullptr);
    menuButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    auto *menu = row(0)->findChild<QMenu *>(QStringLiteral("captionRow.actions"));
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    QAccessibleInterface *split = named(QAccessible::queryAccessibleInterface(menu), QStringLiteral("Split in two"));
    ASSERT_NE(split, nullptr);
    split->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return subs().captions().size() == 4; }, 2000));
    EXPECT_EQ(subs().captions().at(0).text + u' ' + subs().captions().at(1).text, retyped);
    EXPECT_EQ(window->undoStack().undoText(), QStringLiteral("Split Caption"));
    // The menu closes, as it does when its item is clicked.
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(CaptionListAccessible, APaintedRowsFocusActionBringsTheLiveRowAndTheKeyboardThere)
{
    openWithCaptions();
    const Caption third = subs().captions().at(2);
    QAccessibleInterface *painted = captions()->child(2);
    ASSERT_NE(painted, nullptr);
    ASSERT_EQ(painted->object(), nullptr);
    ASSERT_NE(painted->actionInterface(), nullptr);
    ASSERT_TRUE(painted->actionInterface()->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
    painted->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    CaptionRow *live = list()->row(third.id);
    ASSERT_NE(live, nullptr);
    // As Tab into the row: its first control, the time, which selects nothing.
    EXPECT_EQ(QApplication::focusWidget(), live->findChild<QWidget *>(QStringLiteral("captionRow.time")));
    EXPECT_EQ(captions()->child(2)->object(), live);
    EXPECT_EQ(subs().selectedCaptionID(), subs().captions().at(0).id);
}

} // namespace
