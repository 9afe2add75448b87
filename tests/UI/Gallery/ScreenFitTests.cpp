// Every registered tool screen in the real main window, with one file of its kind and with two, at the smallest
// and at the default size: every control its stage and its strip show lies whole inside each of its ancestors,
// so nothing a person must reach is cut off or below a card's edge (only a list's own rows may scroll out of
// its view). The tools come from the registries the families fill, so a new screen is walked the day it is
// registered. Each state is also rendered into <build>/gallery/walk-<tool>-<files>-<size>.png for a person to
// look at.

#include "UI/Gallery/WindowFitFixture.h"

#include "UI/Shell/StageContainer.h"
#include "UI/Shell/ToolScreens.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Strips/ToolStrip.h"

#include "Model/ToolCatalog.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSet>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

/// What a person reads or works: a widget that takes the keyboard focus, or that a screen reader presents as
/// something to read or use (a text, a button, a slider with its handles, a picture), not a plain container.
bool isControl(const QWidget *widget)
{
    if (widget->focusPolicy() & Qt::TabFocus)
        return true;
    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(widget));
    if (!element)
        return false;
    switch (element->role()) {
    case QAccessible::NoRole:
    case QAccessible::Client:
    case QAccessible::Grouping:
    case QAccessible::Pane:
    case QAccessible::Window:
    case QAccessible::Border:
    case QAccessible::Separator:
        return false;
    default:
        return true;
    }
}

/// The row `widget` is (or lies in) of a list whose length follows the files and that therefore scrolls: a
/// row of an item view, a document of the page editor with its pages, the batch list under a watermark
/// editor; else null.
const QWidget *listRowOf(const QWidget *widget, const QWidget *top)
{
    for (const QWidget *row = widget; row && row != top; row = row->parentWidget()) {
        if (row->inherits("PdfDocSection") || row->inherits("WatermarkBatchList"))
            return row;
        const QWidget *viewport = row->parentWidget();
        const auto *view = viewport ? qobject_cast<const QAbstractItemView *>(viewport->parentWidget()) : nullptr;
        if (view && view->viewport() == viewport)
            return row;
    }
    return nullptr;
}

/// Empty when `control` lies whole inside each of its ancestors up to `window`; a list's row only inside the
/// row, as the list scrolls its rows.
QString misplaced(const QWidget *control, const QWidget *window)
{
    if (const QWidget *row = listRowOf(control, window))
        return row == control ? QString() : clippedBy(control, row);
    return clippedBy(control, window);
}

struct WalkCase {
    FileKind kind;
    int files;
};

void PrintTo(const WalkCase &c, std::ostream *out) { *out << FileKinds::toString(c.kind).toStdString() << " ×" << c.files; }

class ScreenFit : public WindowFitTest, public ::testing::WithParamInterface<WalkCase> {
protected:
    /// Every tool a family registers a stage or a strip for, as the main window's registries hold them.
    QStringList registeredTools()
    {
        ToolStageRegistry stages;
        ToolStripRegistry strips;
        QUndoStack undo;
        ToolScreens::registerAll(stages, strips, *model, *services, undo);
        QStringList ids = stages.toolIds() + strips.toolIds();
        ids.removeDuplicates();
        return ids;
    }

    /// What the shown stage and strip place outside one of their ancestors, one line each.
    QStringList misplacedControls() const
    {
        QList<QWidget *> roots;
        if (QWidget *stage = window->findChild<StageContainer *>(QStringLiteral("stageContainer"))->currentStage())
            roots << stage;
        if (QWidget *strip = window->findChild<ToolStrip *>(QStringLiteral("toolStrip"))->currentStrip())
            roots << strip;
        QStringList found;
        for (QWidget *root : roots) {
            QList<QWidget *> widgets = root->findChildren<QWidget *>();
            widgets.prepend(root);
            for (const QWidget *widget : widgets) {
                if (!widget->isVisibleTo(window.get()) || widget->rect().isEmpty() || !isControl(widget))
                    continue;
                if (const QString where = misplaced(widget, window.get()); !where.isEmpty())
                    found << where;
            }
        }
        return found;
    }
};

TEST_P(ScreenFit, EveryRegisteredScreenShowsItsControlsWhole)
{
    const WalkCase c = GetParam();
    QStringList files;
    for (int index = 0; index < c.files; ++index)
        files << fileOf(c.kind, index);
    int walked = 0;
    for (const QString &id : registeredTools()) {
        const std::optional<Tool> tool = ToolCatalog::tool(id);
        if (!tool || !tool->isAvailable || ownKind(*tool) != c.kind)
            continue;
        ++walked;
        openWith(id, files);
        for (const QSize size : {smallestWindow, standardWindow}) {
            fit(size);
            const QString at = QStringLiteral("%1 with %2 at %3×%4").arg(id).arg(c.files).arg(size.width()).arg(size.height());
            shoot(QStringLiteral("walk-%1-%2-%3x%4").arg(id).arg(c.files).arg(size.width()).arg(size.height()));
            const QStringList misplaced = misplacedControls();
            EXPECT_TRUE(misplaced.isEmpty()) << at.toStdString() << ":\n  " << misplaced.join(QStringLiteral("\n  ")).toStdString();
        }
    }
    // Every kind but the plain document opens some tool of its own.
    if (c.kind != FileKind::document) {
        EXPECT_GT(walked, 0);
    }
}

std::vector<WalkCase> walkCases()
{
    std::vector<WalkCase> cases;
    for (const FileKind kind : FileKinds::allCases())
        for (const int files : {1, 2})
            cases.push_back({kind, files});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScreenFit, ::testing::ValuesIn(walkCases()), [](const ::testing::TestParamInfo<WalkCase> &info) {
    return FileKinds::toString(info.param.kind).toStdString() + (info.param.files == 1 ? "One" : "Two");
});

// A control that takes the focus while scrolled out of its card comes into sight, as a screen reader's focus
// action or a click gives it: the last page of the second PDF in the page editor at the smallest size.
class StageFocus : public WindowFitTest {};

TEST_F(StageFocus, AControlGivenTheFocusBelowTheCardsEdgeComesIntoSight)
{
    openWith(QStringLiteral("pdf.pages"), {fileOf(FileKind::pdf, 0), fileOf(FileKind::pdf, 1)});
    fit(smallestWindow);
    const QList<QWidget *> cells = window->findChildren<QWidget *>(QStringLiteral("pdfPageCell"));
    ASSERT_EQ(cells.size(), 8);
    QWidget *last = cells.last();
    for (QWidget *cell : cells)
        if (cell->mapTo(window.get(), QPoint(0, 0)).y() > last->mapTo(window.get(), QPoint(0, 0)).y())
            last = cell;
    ASSERT_NE(clipped(last, window.get()), QString()) << "the last page is in sight already";
    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(last);
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->actionInterface(), nullptr);
    element->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return last->hasFocus(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return clipped(last, window.get()).isEmpty(); }, 5000)) << clipped(last, window.get()).toStdString();
}

} // namespace
