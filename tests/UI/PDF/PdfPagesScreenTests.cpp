#include "PdfScreensFixture.h"

#include "UI/Components/OptionRadioList.h"
#include "UI/Components/LabeledSlider.h"
#include "UI/Components/PasswordPromptDialog.h"
#include "UI/PDF/PdfDocSection.h"
#include "UI/PDF/PdfPageCell.h"
#include "UI/PDF/PdfPageGrid.h"
#include "UI/PDF/PdfPagesEditor.h"

#include "App/ToolModels/PdfPagesModel.h"
#include "DesignSystem/Kit/Button.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSlider>

#include <algorithm>

namespace {

class PdfPagesScreenTest : public PdfScreensTest {
protected:
    PdfPagesModel &pages() const { return *model->pdfPages(); }

    /// Waits until the editor shows `count` documents.
    void waitForDocs(int count)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pages().isLoading() && pages().docs().size() == count; }, 20000));
        settle();
    }

    QList<PdfDocSection *> sections() const
    {
        auto *editor = window->findChild<PdfPagesEditor *>(QStringLiteral("pdfPagesEditor"));
        return editor ? editor->sections() : QList<PdfDocSection *>{};
    }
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
        click(target, modifiers, target->frameRect().center().toPoint());
    }
    /// Drops the page `dragged` on `target`, as a drag from a cell would end.
    static void dropOn(PdfPageCell *target, const QString &text)
    {
        QMimeData data;
        data.setText(text);
        const QPoint at = target->frameRect().center().toPoint();
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        settle();
    }
    QString sectionText(int doc, const QString &part) const
    {
        const QList<PdfDocSection *> all = sections();
        if (doc >= all.size())
            return QStringLiteral("<no section>");
        auto *found = all.at(doc)->findChild<pv::Label *>(QStringLiteral("pdfDocSection.") + part);
        return found && found->isVisibleTo(window.get()) ? found->text() : QStringLiteral("<hidden>");
    }
};

TEST_F(PdfPagesScreenTest, EditsAcrossDocumentsThroughTheWidgetsAndWritesThemInOrder)
{
    const QString a = textPdf(QStringLiteral("a.pdf"), {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")});
    const QString b = textPdf(QStringLiteral("b.pdf"), {QStringLiteral("B1"), QStringLiteral("B2")});
    const QString locked = path(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(PdfFixtures::encrypt(textPdf(QStringLiteral("plain.pdf"), {QStringLiteral("L1")}), locked,
                                     QStringLiteral("pw"), QStringLiteral("pw")));
    const QByteArray sourceDigest = PdfFixtures::digestOf(a);

    open(QStringLiteral("pdf.pages"));
    EXPECT_NE(window->findChild<QWidget *>(QStringLiteral("toolEmptyState")), nullptr);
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

    // Ctrl+A, Ctrl+R: every page turns a quarter and its frame lies on its side.
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    settle();
    EXPECT_EQ(pages().selection().size(), 5);
    EXPECT_EQ(cell(0, 0)->frameRect().size(), QSizeF(138, 104));
    EXPECT_EQ(cell(0, 0)->accessibleDescription(), QStringLiteral("rotated 90°. Tap to select. Drag to reorder."));

    // A2, then Shift-click B1: three pages across two documents.
    clickCell(0, 1);
    EXPECT_EQ(label(QStringLiteral("pdfPagesStrip.selectionText")), QStringLiteral("Page 2 of a"));
    clickCell(1, 0, Qt::ShiftModifier);
    EXPECT_EQ(label(QStringLiteral("pdfPagesStrip.selectionText")), QStringLiteral("3 pages"));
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
    EXPECT_FALSE(cell(0, 0)->isTargeted());
    EXPECT_EQ(sectionText(0, QStringLiteral("count")), QStringLiteral("· 2 pages"));
    EXPECT_EQ(sectionText(1, QStringLiteral("empty")), QStringLiteral("No pages left in this document."));
    EXPECT_EQ(mainTitle(), QStringLiteral("Merge 2 PDFs"));
    EXPECT_EQ(label(QStringLiteral("pdfPagesStrip.result")), QStringLiteral("2 pages · 1 PDF"));

    startWithKeys();
    ASSERT_TRUE(finishes(pages().runner()));
    const QStringList written = outputs(pages().runner());
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(PdfFixtures::qpdfCheck(written.first()));
    EXPECT_EQ(PdfFixtures::pageTexts(written.first()), (QStringList{QStringLiteral("B2"), QStringLiteral("A1")}));
    EXPECT_EQ(PdfFixtures::pageRotations(written.first()), (QList<int>{90, 90}));
    EXPECT_EQ(PdfFixtures::digestOf(a), sourceDigest) << "the source is never changed";
}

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
    click(panel->findChild<pv::Button *>(QStringLiteral("pdfOutputPicker.splitEveryN")));
    auto *slider = panel->findChild<LabeledSlider *>(QStringLiteral("pdfPagesInspector.splitEvery"));
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->isVisibleTo(panel));
    EXPECT_EQ(slider->valueText(), QStringLiteral("10"));
    slider->slider()->setFocus();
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

} // namespace
