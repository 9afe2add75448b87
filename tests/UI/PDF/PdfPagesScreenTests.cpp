/*
 * Drives the PDF pages screen through real widgets, key presses, drops and accessibility calls,
 * then checks what the screen says and what the written PDFs contain. Each test generates its
 * PDFs, opens the tool, drops the files and waits for the model to finish loading before it looks
 * up a cell by document and page index. Input goes to the window or a widget, settle() lets the
 * views catch up with the model, and only then are labels, cells and selection read. The steps
 * inside a test build on one another, so moving or dropping one changes the numbers expected
 * later. Runs end in real output files, which are read back for page text, rotation or page count.
 */
#include "PdfScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/Components/OptionRadioList.h"
#include "UI/Components/LabeledSlider.h"
#include "UI/Components/PasswordPromptDialog.h"
#include "UI/PDF/PdfDocSection.h"
#include "UI/PDF/PdfPageCell.h"
#include "UI/PDF/PdfPageCellAccessible.h"
#include "UI/PDF/PdfPageGrid.h"
#include "UI/PDF/PdfPagesEditor.h"

#include "App/ToolModels/PdfPagesModel.h"
#include "DesignSystem/Kit/Button.h"
#include "DesignSystem/Kit/GroupedCard.h"
#include "UI/Components/FileRow.h"

#include <QAccessibleActionInterface>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QScopeGuard>
#include <QSet>
#include <QSlider>

#include <algorithm>

namespace {

// Adds page-level access to the shared PDF fixture. The lookups search the live widget tree on
// each call, so they follow sections and cells that a refresh may have replaced; a pointer kept
// across an edit has no such guarantee.
class PdfPagesScreenTest : public PdfScreensTest {
protected:
    PdfPagesModel &pages() const { return *model->toolModel<PdfPagesModel>(ToolIds::pdfPages); }

    /// Waits until the editor shows `count` documents.
    void waitForDocs(int count)
    {
        // Both conditions matter: the number of documents alone could match while loading still
        // goes on. A failed ASSERT here leaves only this helper, so the calling test runs on with
        // the failure recorded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pages().isLoading() && pages().docs().size() == count; }, 20000));
        settle();
    }

    // Gives an empty list while no editor exists, so cell() and sectionText() can be called at
    // that point without a crash.
    QList<PdfDocSection *> sections() const
    {
        auto *editor = window->findChild<PdfPagesEditor *>(QStringLiteral("pdfPagesEditor"));
        return editor ? editor->sections() : QList<PdfDocSection *>{};
    }
    // Null when either index is past the end. Indices are positions on screen at this moment, so
    // after a delete or a move the same pair can mean another page.
    PdfPageCell *cell(int doc, int page) const
    {
        const QList<PdfDocSection *> all = sections();
        if (doc >= all.size())
            return nullptr;
        const QList<PdfPageCell *> cells = all.at(doc)->grid()->cells();
        return page < cells.size() ? cells.at(page) : nullptr;
    }
    void clickCell(int doc, int page, Qt::KeyboardModifiers modifiers = {})
    {
        PdfPageCell *target = cell(doc, page);
        ASSERT_NE(target, nullptr);
        // Aims at the middle of the page frame rather than of the whole cell widget, which is
        // where click() would press by default.
        click(target, modifiers, target->frameRect().center().toPoint());
    }
    /// Drops the page `dragged` on `target`, as a drag from a cell would end.
    static void dropOn(PdfPageCell *target, const QString &text)
    {
        QMimeData data;
        data.setText(text);
        const QPoint at = target->frameRect().center().toPoint();
        // The enter event has to come first, because Qt hands a drop to the widget that accepted
        // the drag's enter. The mime data lives on the stack and must outlast both events.
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        settle();
    }
    /// The selected and checked states a screen reader reads on `target`'s element.
    static std::pair<bool, bool> selectedAndChecked(QWidget *target)
    {
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(target);
        // An element that can't be found reads as neither selected nor checked, so an expectation
        // of (false, false) alone does not prove that the element exists.
        return element ? std::pair(bool(element->state().selected), bool(element->state().checked)) : std::pair(false, false);
    }
    // Returns a marker text instead of failing, so that a mismatch shows whether the section was
    // absent or its label was missing or hidden.
    QString sectionText(int doc, const QString &part) const
    {
        const QList<PdfDocSection *> all = sections();
        if (doc >= all.size())
            return QStringLiteral("<no section>");
        auto *found = all.at(doc)->findChild<pv::Label *>(QStringLiteral("pdfDocSection.") + part);
        return found && found->isVisibleTo(window.get()) ? found->text() : QStringLiteral("<hidden>");
    }
};

// One long scenario over five pages: all are turned, three are deleted, and the two left are put
// into one document and written. The expected counts follow from that chain: 3 + 2 = 5 pages,
// minus A2, A3 and B1, leaves A1 and B2.
TEST_F(PdfPagesScreenTest, EditsAcrossDocumentsThroughTheWidgetsAndWritesThemInOrder)
{
    const QString a = textPdf(QStringLiteral("a.pdf"), {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")});
    const QString b = textPdf(QStringLiteral("b.pdf"), {QStringLiteral("B1"), QStringLiteral("B2")});
    const QString locked = path(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(PdfFixtures::encrypt(textPdf(QStringLiteral("plain.pdf"), {QStringLiteral("L1")}), locked,
                                     QStringLiteral("pw"), QStringLiteral("pw")));
    // Taken before the tool sees the file, to compare with the digest after the run.
    const QByteArray sourceDigest = PdfFixtures::digestOf(a);

    open(QStringLiteral("pdf.pages"));
    EXPECT_NE(window->findChild<QWidget *>(QStringLiteral("toolEmptyState")), nullptr);
    // Doesn't wait for page counts: the locked file's count may stay unknown, and the wait could
    // then run to its timeout before the prompt is dealt with.
    dropFiles({a, b, locked}, false);
    // The locked PDF asks for its password; cancelling leaves it out.
    PasswordPromptDialog *prompt = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (prompt = window->findChild<PasswordPromptDialog *>()) != nullptr; }, 20000));
    prompt->reject();
    waitForDocs(2);
    // The prompt took the focus; the window has it back once the prompt is gone.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    EXPECT_EQ(sectionText(0, QStringLiteral("name")), QStringLiteral("a.pdf"));
    EXPECT_EQ(sectionText(0, QStringLiteral("count")), QStringLiteral("· 3 pages"));
    EXPECT_EQ(sectionText(1, QStringLiteral("count")), QStringLiteral("· 2 pages"));
    EXPECT_EQ(label(QStringLiteral("pdfPagesEditor.lockedOut.text")), QStringLiteral("Left out (no password): locked.pdf."));
    EXPECT_EQ(label(QStringLiteral("pdfPagesStrip.selectionText")), QStringLiteral("Click a page to select it"));
    EXPECT_EQ(spoken(cell(0, 1)), QStringLiteral("Page 2"));
    // A cell is a button (Tab reaches each, Space presses it), selectable and checkable, and says when its
    // page enters or leaves the selection.
    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(cell(0, 1));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Button);
    EXPECT_TRUE(element->state().selectable && element->state().checkable && element->state().focusable);
    EXPECT_EQ(selectedAndChecked(cell(0, 1)), std::pair(false, false));
    QSet<QObject *> changed;
    // Records a cell only when one event reports both selected and checked as changed. The type
    // test stands first in the condition, so the cast pointer is read only for state changes.
    // Being a set, it counts a cell once however many events it sends.
    PdfPageCellAccessible::setEventSink([&changed](QAccessibleEvent *event) {
        const auto *change = static_cast<QAccessibleStateChangeEvent *>(event);
        if (event->type() == QAccessible::StateChanged && change->changedStates().selected && change->changedStates().checked)
            changed << event->object();
    });
    // The sink is set through a static call and holds a reference to the local set, so it must be
    // removed before the set goes away. The guard is declared after the set and thus runs first,
    // also when an ASSERT returns early.
    const auto quiet = qScopeGuard([] { PdfPageCellAccessible::setEventSink({}); });
    // Looks the cells up at the time of the call. A missing cell adds a null entry, which makes
    // the comparison fail instead of passing unnoticed.
    const auto cellsOf = [this](const QList<std::pair<int, int>> &places) {
        QSet<QObject *> found;
        for (const auto &[doc, page] : places)
            found << cell(doc, page);
        return found;
    };

    // Ctrl+A, Ctrl+R: every page turns a quarter and its frame lies on its side.
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    settle();
    EXPECT_EQ(pages().selection().size(), 5);
    // Compares pointers recorded during the events with the cells present now, so it also requires
    // that turning the pages kept the same cell widgets.
    EXPECT_EQ(changed, cellsOf({{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}));
    EXPECT_EQ(selectedAndChecked(cell(1, 1)), std::pair(true, true));
    EXPECT_EQ(cell(0, 0)->frameRect().size(), QSizeF(138, 104));
    EXPECT_EQ(cell(0, 0)->accessibleDescription(), QStringLiteral("rotated 90°. Tap to select. Drag to reorder."));

    // A2 pressed by a screen reader, then clicked (no change), then Shift-click B1: three pages across two
    // documents.
    changed.clear();
    ASSERT_NE(element->actionInterface(), nullptr);
    EXPECT_TRUE(element->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    // A plain press narrows the selection from five pages to A2 alone. The four others leave it
    // and are reported; A2 was selected before and stays so, hence its absence here.
    EXPECT_EQ(changed, cellsOf({{0, 0}, {0, 2}, {1, 0}, {1, 1}}));
    EXPECT_EQ(selectedAndChecked(cell(0, 1)), std::pair(true, true));
    EXPECT_EQ(selectedAndChecked(cell(0, 0)), std::pair(false, false));
    changed.clear();
    // Clicking the only selected page neither toggles it off nor announces anything.
    clickCell(0, 1);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(label(QStringLiteral("pdfPagesStrip.selectionText")), QStringLiteral("Page 2 of a"));
    clickCell(1, 0, Qt::ShiftModifier);
    EXPECT_EQ(label(QStringLiteral("pdfPagesStrip.selectionText")), QStringLiteral("3 pages"));
    // The range runs from A2 across the document border to B1: A2, A3, B1. A2 was already in it,
    // so only A3 and B1 report a change.
    EXPECT_EQ(changed, cellsOf({{0, 2}, {1, 0}}));
    QTest::keyClick(window.get(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(sectionText(0, QStringLiteral("count")), QStringLiteral("· 1 page"));
    EXPECT_EQ(sectionText(1, QStringLiteral("count")), QStringLiteral("· 1 page"));
    EXPECT_EQ(label(QStringLiteral("pdfPagesStrip.selectionText")), QStringLiteral("Click a page to select it"));

    // B2 dropped before A1; a drop of a word from elsewhere changes nothing, and neither does B2 onto itself.
    const QString b2 = cell(1, 0)->ref().id.toString(QUuid::WithoutBraces);
    dropOn(cell(0, 0), QStringLiteral("hello"));
    dropOn(cell(1, 0), b2);
    EXPECT_EQ(pages().docs().at(1).pages.size(), 1);
    dropOn(cell(0, 0), b2);
    // The mark of a drop target must be gone once the drop is over.
    EXPECT_FALSE(cell(0, 0)->isTargeted());
    EXPECT_EQ(sectionText(0, QStringLiteral("count")), QStringLiteral("· 2 pages"));
    // A document that has lost its last page keeps its section. That is why the title still counts
    // two PDFs while the result line promises two pages in one PDF.
    EXPECT_EQ(sectionText(1, QStringLiteral("empty")), QStringLiteral("No pages left in this document."));
    EXPECT_EQ(mainTitle(), QStringLiteral("Merge 2 PDFs"));
    EXPECT_EQ(label(QStringLiteral("pdfPagesStrip.result")), QStringLiteral("2 pages · 1 PDF"));

    startWithKeys();
    ASSERT_TRUE(finishes(pages().runner()));
    const QStringList written = outputs(pages().runner());
    // Stops here on a wrong count, since the checks below read the first entry.
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(PdfFixtures::qpdfCheck(written.first()));
    EXPECT_EQ(PdfFixtures::pageTexts(written.first()), (QStringList{QStringLiteral("B2"), QStringLiteral("A1")}));
    // Both pages were turned by the earlier Ctrl+R, and B2 keeps its 90° although it moved to
    // another document.
    EXPECT_EQ(PdfFixtures::pageRotations(written.first()), (QList<int>{90, 90}));
    EXPECT_EQ(PdfFixtures::digestOf(a), sourceDigest) << "the source is never changed";
}

// Five pages cut every two give 2 + 2 + 1, so three files. Before that, with nothing selected,
// both ways to extract must be disabled and say why.
TEST_F(PdfPagesScreenTest, SplitsEveryTwoPagesAndExtractWaitsForASelection)
{
    const QString a = textPdf(QStringLiteral("a.pdf"), {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")});
    const QString b = textPdf(QStringLiteral("b.pdf"), {QStringLiteral("B1"), QStringLiteral("B2")});
    open(QStringLiteral("pdf.pages"));
    dropFiles({a, b});
    waitForDocs(2);

    auto *extract = shown<QAbstractButton>(QStringLiteral("pdfPagesStrip.extract"));
    ASSERT_NE(extract, nullptr);
    EXPECT_FALSE(extract->isEnabled());
    EXPECT_EQ(extract->toolTip(), QStringLiteral("Select pages to extract"));
    EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("pdfPagesStrip.rotate"))->toolTip(), QStringLiteral("Rotate selected pages"));

    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    auto *extractRow = panel->findChild<pv::Button *>(QStringLiteral("pdfOutputPicker.extractSelected"));
    ASSERT_NE(extractRow, nullptr);
    EXPECT_FALSE(extractRow->isEnabled());
    EXPECT_EQ(extractRow->accessibleDescription(), QStringLiteral("Select some pages first"));
    // Picking this output mode is what the visibility check on the slider below relies on.
    click(panel->findChild<pv::Button *>(QStringLiteral("pdfOutputPicker.splitEveryN")));
    auto *slider = panel->findChild<LabeledSlider *>(QStringLiteral("pdfPagesInspector.splitEvery"));
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->isVisibleTo(panel));
    EXPECT_EQ(slider->valueText(), QStringLiteral("10"));
    slider->slider()->setFocus();
    // Home goes to the slider's minimum and Right adds one step, which gives 2 without depending
    // on the starting value of 10.
    QTest::keyClick(slider->slider(), Qt::Key_Home);
    QTest::keyClick(slider->slider(), Qt::Key_Right);
    settle();
    EXPECT_EQ(slider->valueText(), QStringLiteral("2"));
    closeOptions();
    EXPECT_EQ(mainTitle(), QStringLiteral("Save 3 PDFs"));
    EXPECT_EQ(label(QStringLiteral("pdfPagesStrip.result")), QStringLiteral("5 pages · 3 PDFs"));

    ASSERT_TRUE(runSelectedTool(*pages().runner()));
    const QStringList written = outputs(pages().runner());
    ASSERT_EQ(written.size(), 3);
    QList<int> counts;
    for (const QString &file : written) {
        EXPECT_TRUE(PdfFixtures::qpdfCheck(file));
        counts << PdfFixtures::qpdfPageCount(file);
    }
    // The outputs finish in any order: two of two pages and the last page alone.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (QList<int>{1, 2, 2}));
}

// Needs one finished and one failed item in the same run, so each document gets its own output and
// one source is deleted before the start.
TEST_F(PdfPagesScreenTest, ADoneRowOfTheResultDragsItsOutputAndAFailedRowDoesNot)
{
    const QString a = textPdf(QStringLiteral("a.pdf"), {QStringLiteral("A1"), QStringLiteral("A2")});
    const QString b = textPdf(QStringLiteral("b.pdf"), {QStringLiteral("B1")});
    open(QStringLiteral("pdf.pages"));
    dropFiles({a, b});
    waitForDocs(2);
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    click(panel->findChild<pv::Button *>(QStringLiteral("pdfOutputPicker.separateDocs")));
    closeOptions();
    // Stops if the mode did not take: the rest needs a separate output per document, so that
    // losing one source fails just one of them.
    ASSERT_EQ(pages().options().mode, PdfOutputMode::separateDocs);
    // b.pdf goes away after it was opened: its output fails, a.pdf's is written.
    ASSERT_TRUE(QFile::remove(b));
    startWithKeys();
    ASSERT_TRUE(finishes(pages().runner()));
    settle();
    // Finishing says nothing about success, so the single success is checked on its own before the
    // output is read.
    ASSERT_EQ(pages().runner()->successCount(), 1);
    const QStringList written = outputs(pages().runner());
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(PdfFixtures::pageTexts(written.first()), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));

    auto *rows = shown<pv::GroupedCard>(QStringLiteral("pdfPagesProgress.rows"));
    ASSERT_NE(rows, nullptr);
    const QList<FileRow *> all = rows->findChildren<FileRow *>();
    ASSERT_EQ(all.size(), 2);
    QList<QList<QUrl>> dragged;
    for (FileRow *row : all) {
        // Cleared for each row, so that the entry appended below holds this row's drag only. A row
        // that drags nothing still adds an empty list, which keeps the entries in step with the
        // rows.
        desktop.dragged.clear();
        const QPoint from = row->rect().center();
        QTest::mousePress(row, Qt::LeftButton, {}, from);
        // Well past the distance at which Qt counts a press as a drag: with a distance of 10 the
        // pointer moves 30 pixels to the right.
        const QPointF to = from + QPointF(3 * QApplication::startDragDistance(), 0);
        // A move changes no button, hence NoButton, but it must report the left button as held for
        // the row to see a drag in progress.
        QMouseEvent move(QEvent::MouseMove, to, row->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(row, &move);
        QTest::mouseRelease(row, Qt::LeftButton, {}, to.toPoint());
        dragged << desktop.dragged;
    }
    // The rows follow the runner's items: whichever row is done drags a.pdf's output, the other nothing.
    const bool firstDone = all.first()->spec().state && all.first()->spec().state->isDone();
    // If the first row is done, entry 0 must hold the output and entry 1 must be empty; otherwise
    // the two swap places.
    EXPECT_EQ(dragged.at(firstDone ? 0 : 1), QList<QUrl>{QUrl::fromLocalFile(written.first())});
    EXPECT_TRUE(dragged.at(firstDone ? 1 : 0).isEmpty());
}

TEST_F(PdfPagesScreenTest, ATurnedPageShowsItsThumbnailTurnedTheSameWay)
{
    // The fixture's page has a red square in its top-left quarter: where it lands shows the turn.
    const QString file = path(QStringLiteral("up.pdf"));
    // The page is taller than wide, so a quarter turn also swaps the sides of its frame.
    ASSERT_TRUE(PdfFixtures::writeDocument(file, PdfFixtures::Document({PdfFixtures::Page(QStringLiteral("P"), QSizeF(104, 138))})));
    open(QStringLiteral("pdf.pages"));
    dropFiles({file});
    waitForDocs(1);
    window->grab(); // the first paint asks for the thumbnail
    // The image arrives some time after the paint. The cell is looked up anew on each poll, as it
    // may be replaced meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(0, 0) && cell(0, 0)->hasImage(); }, 20000));
    settle();

    // Listed clockwise, so each quarter turn moves the red square to the next value. A failure
    // message prints the number, for example 2 for bottomRight.
    enum Quarter { topLeft, topRight, bottomRight, bottomLeft };
    // Ctrl+R turns every page a quarter clockwise (nothing is selected).
    const struct {
        int rotation;
        Quarter red;
    } turns[] = {{0, topLeft}, {90, topRight}, {180, bottomRight}, {270, bottomLeft}};
    // The key press stands at the end of the body, so the first round checks the page unturned and
    // each later round checks the turn made by the one before.
    for (const auto &turn : turns) {
        SCOPED_TRACE(turn.rotation);
        // Fetched again each round because the turn may have refreshed the cells. Inside the loop
        // this name hides the fixture's shown().
        PdfPageCell *shown = cell(0, 0);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->ref().rotation, turn.rotation);
        PdfPageGrid *grid = sections().first()->grid();
        // Moves the frame from cell to grid coordinates. pos() is relative to the parent, so this
        // holds only while cells are direct children of the grid.
        const QRectF frame = shown->frameRect().translated(shown->pos());
        const QImage picture = grid->grab(frame.toAlignedRect()).toImage();
        const QSize size = picture.deviceIndependentSize().toSize();
        // Samples the middle of a quarter. Positions are worked out in logical size and scaled to
        // real pixels: in a 104 by 138 picture at ratio 2, topRight reads x = 0.75 * 104 * 2 = 156
        // and y = 0.25 * 138 * 2 = 69.
        const auto isRed = [&](Quarter quarter) {
            const double x = (quarter == topLeft || quarter == bottomLeft) ? 0.25 : 0.75;
            const double y = (quarter == topLeft || quarter == topRight) ? 0.25 : 0.75;
            const QColor seen = picture.pixelColor(QPoint(int(x * size.width() * picture.devicePixelRatio()),
                                                          int(y * size.height() * picture.devicePixelRatio())));
            // Leaves room for colour shifts from scaling, while white still fails because its
            // green and blue are high.
            return seen.red() > 200 && seen.green() < 80 && seen.blue() < 80;
        };
        // Checks the three other quarters as well, so a picture that is red all over or shows the
        // square twice does not pass.
        for (const Quarter quarter : {topLeft, topRight, bottomRight, bottomLeft})
            EXPECT_EQ(isRed(quarter), quarter == turn.red) << "quarter " << quarter;
        QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
        settle();
    }
}

} // namespace
