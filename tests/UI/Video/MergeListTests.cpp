// The merge list as a screen reader and a keyboard meet it: every row an item that reads what the row shows,
// the live row's item holding its controls, Tab walking the rows' remove buttons and out of the list, a removal
// from the keyboard keeping the keyboard in the list, a painted row's focus action and a press on a painted
// row bringing the live row there.

#include "UI/Video/VideoScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/AccessibilityWalk.h"
#include "UI/Components/RemoveButton.h"
#include "UI/Video/MergeClipList.h"
#include "UI/Video/MergeClipRow.h"
#include "UI/Video/MergeClipsModel.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <functional>

namespace {

class MergeList : public VideoScreensTest {
protected:
    void SetUp() override
    {
        VideoScreensTest::SetUp();
        open(QStringLiteral("video.merge"));
        dropFiles({clip(QStringLiteral("merge-a.mp4"), 1), clip(QStringLiteral("merge-b.mp4"), 1),
                   clip(QStringLiteral("merge-c.mp4"), 1)});
        list = shown<MergeClipList>(QStringLiteral("mergeStage.list"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->clips()->rowCount(), 3);
    }

    QAccessibleInterface *rows() const { return QAccessible::queryAccessibleInterface(list); }
    MergeClipRow *live() const { return list->liveRow(); }
    QWidget *liveRemove() const { return live() ? live()->removeButton() : nullptr; }

    MergeClipList *list = nullptr;
};

TEST_F(MergeList, EveryRowReadsWhatItShowsAndTheLiveRowsItemHoldsItsControls)
{
    QAccessibleInterface *elements = rows();
    ASSERT_NE(elements, nullptr);
    ASSERT_EQ(elements->role(), QAccessible::List);
    EXPECT_EQ(elements->text(QAccessible::Name), QStringLiteral("Clips"));
    ASSERT_EQ(elements->childCount(), 3);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const FileItem &file = model->files().at(index);
        QAccessibleInterface *item = elements->child(index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("%1. %2").arg(index + 1).arg(file.displayName()));
        EXPECT_EQ(item->text(QAccessible::Description), file.metadataLine());
        EXPECT_FALSE(file.metadataLine().isEmpty());
        EXPECT_EQ(item->parent(), elements);
        EXPECT_EQ(elements->indexOfChild(item), index);
    }
    // The first row is the live one: its item is the row itself, whose controls are its children.
    ASSERT_NE(live(), nullptr);
    QAccessibleInterface *first = elements->child(0);
    EXPECT_EQ(first->object(), live());
    EXPECT_EQ(elements->child(1)->object(), nullptr) << "the second row must be painted for the case to mean anything";
    QAccessibleInterface *remove = descendant(first, [](QAccessibleInterface *element) {
        return element->text(QAccessible::Name) == QStringLiteral("Remove");
    });
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->object(), liveRemove());
    EXPECT_TRUE(reachableFrom(window.get(), remove));
    // A screen reader walking the window finds every painted text named, the painted rows' included.
    EXPECT_EQ(accessibilityFaults(window.get()), QStringList());
}

TEST_F(MergeList, TabWalksTheRowsRemoveButtonsAndLeavesTheList)
{
    // Into the list from the control before it: the first row's remove button.
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == liveRemove(); }, 2000));
    EXPECT_EQ(live()->file().id, model->files().at(0).id);
    for (int row = 1; row < 3; ++row) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(live()->file().id, model->files().at(row).id) << row;
        EXPECT_EQ(QApplication::focusWidget(), liveRemove()) << row;
        // The element told to a screen reader is the one in the list's live item.
        QAccessibleInterface *focused = focusedElement();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->object(), liveRemove());
        EXPECT_TRUE(reachableFrom(window.get(), focused));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(live()->file().id, model->files().at(1).id);
    EXPECT_EQ(QApplication::focusWidget(), liveRemove());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Past the last row: the "Add more" row after the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), shown<QWidget>(QStringLiteral("mergeStage.addMore")));
    // And back in from it, on the last row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(live()->file().id, model->files().at(2).id);
    EXPECT_EQ(QApplication::focusWidget(), liveRemove());
}

// A long list runs past the stage's scroll view: the row the keyboard goes to comes into sight, as any control
// the keyboard reaches does, though the live row moves from row to row.
TEST_F(MergeList, TheKeyboardsRowIsScrolledIntoView)
{
    const QString source = model->files().first().url.toLocalFile();
    QList<FileItem> files;
    for (int index = 0; index < 14; ++index) {
        const QString copy = path(QStringLiteral("merge-long-%1.mp4").arg(index));
        ASSERT_TRUE(QFile::copy(source, copy));
        files << FileItem::fromUrl(QUrl::fromLocalFile(copy)).value();
    }
    model->setFiles(files);
    settle();
    ASSERT_EQ(list->clips()->rowCount(), 14);
    auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("stageEditor.scroll"));
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(list->isAncestorOf(live()) && scroll->isAncestorOf(list));
    // The page grows with the list once its layouts have gone through: then the list runs past the view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->widget()->height() > list->height(); }, 5000));
    ASSERT_LT(scroll->viewport()->height(), list->height()) << "the list must run past the view";
    const auto inSight = [this] { return live() && !live()->visibleRegion().isEmpty(); };
    ASSERT_TRUE(inSight());

    // Shift+Tab into the list from the control after it: the last row, down at the end.
    list->setFocus(Qt::BacktabFocusReason);
    ASSERT_EQ(live()->file().id, files.last().id);
    EXPECT_EQ(QApplication::focusWidget(), liveRemove());
    EXPECT_TRUE(inSight()) << "the last row stayed out of sight";
    // Tab back up row by row: each row comes into sight as the keyboard reaches it.
    for (int row = 12; row >= 0; --row) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_EQ(live()->file().id, files.at(row).id) << row;
        EXPECT_TRUE(inSight()) << "row " << row << " stayed out of sight";
    }
}

TEST_F(MergeList, RemovingARowFromTheKeyboardRenumbersAndKeepsTheKeyboardInTheList)
{
    const QList<FileItem> before = model->files();
    list->focusRow(list->clips()->index(1));
    ASSERT_EQ(QApplication::focusWidget(), liveRemove());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    ASSERT_EQ(model->files().size(), 2);
    EXPECT_EQ(model->files().at(1).id, before[2].id);
    EXPECT_EQ(list->clips()->index(1).data(Qt::AccessibleTextRole).toString(), QStringLiteral("2. ") + before[2].displayName());
    EXPECT_EQ(list->height(), 2 * list->visualRect(list->clips()->index(0)).height());
    // The clip that took the removed one's place has the live row and the keyboard.
    ASSERT_NE(live(), nullptr);
    EXPECT_EQ(live()->file().id, before[2].id);
    EXPECT_EQ(QApplication::focusWidget(), liveRemove());

    // Down to one clip: the header asks for another.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    ASSERT_EQ(model->files().size(), 1);
    EXPECT_EQ(label(QStringLiteral("mergeStage.hint")), QStringLiteral("Add at least one more video"));
    EXPECT_EQ(rows()->childCount(), 1);
    EXPECT_EQ(live()->file().id, before[0].id);
    EXPECT_EQ(live()->position(), 1);
    EXPECT_EQ(QApplication::focusWidget(), liveRemove());
}

TEST_F(MergeList, APaintedRowsFocusActionAndAPressBringTheLiveRowThere)
{
    const QList<FileItem> before = model->files();
    QAccessibleInterface *painted = rows()->child(2);
    ASSERT_NE(painted, nullptr);
    ASSERT_EQ(painted->object(), nullptr);
    ASSERT_NE(painted->actionInterface(), nullptr);
    painted->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    ASSERT_EQ(live()->file().id, before[2].id);
    EXPECT_EQ(QApplication::focusWidget(), liveRemove());
    EXPECT_EQ(rows()->child(2)->object(), live());

    // A click on a painted row's remove circle, the pointer coming straight from elsewhere, removes that clip.
    liveRemove()->clearFocus();
    const QRect second = list->visualRect(list->clips()->index(1));
    ASSERT_NE(live()->file().id, before[1].id);
    const QPoint circle = second.topLeft() + live()->removeButton()->geometry().center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, circle);
    settle();
    ASSERT_EQ(model->files().size(), 2);
    EXPECT_EQ(model->files().at(0).id, before[0].id);
    EXPECT_EQ(model->files().at(1).id, before[2].id);
}

} // namespace
