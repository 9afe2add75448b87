/*
 * Runs the PDF tools through the window as a person would and checks the files they write. Each
 * test makes its input in the sandbox, opens a tool, drops the files, sets options in the strip or
 * the options panel, and compares the labels with the tool model's options. It then starts the run
 * and inspects the output with qpdf, pdfinfo, text extraction or rendering. Options and dropped
 * files live in the shared model, so a test that goes on to a second document clears the files and
 * lets the window settle first.
 */
#include "PdfScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/Components/PasswordPromptDialog.h"
#include "UI/Strips/GlassSegmented.h"
#include "UI/Strips/PresetTiles.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Strips/StripMenu.h"

#include "App/ToolModels/ImagesPdfModel.h"
#include "App/ToolModels/PageNumbersModel.h"
#include "App/ToolModels/PdfOCRModel.h"
#include "App/ToolModels/PdfCompressModel.h"
#include "App/ToolModels/PdfPasswordModel.h"
#include "DesignSystem/Kit/Button.h"
#include "Support/ExternalTools.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

namespace {

// Adds input files made for these tools, and typing by key events, to the shared fixture of the
// PDF screens.
class PdfJobScreensTest : public PdfScreensTest {
protected:
    /// A PDF of `pages` pages, each a noisy photo at full resolution: something compression can shrink.
    QString photoPdf(const QString &name, int pages)
    {
        const QString file = path(name);
        QPdfWriter writer(file);
        writer.setResolution(300);
        QImage photo(900, 600, QImage::Format_RGB32);
        // A fixed seed gives the same noise, and so the same picture, on every run.
        QRandomGenerator noise(7);
        // Red grows from left to right and blue from top to bottom, while green is random at each
        // pixel, which leaves lossless compression little to gain.
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb((x * 255) / photo.width(), int(noise.bounded(256)), (y * 255) / photo.height()));
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            // The painter starts on the first page, so a new one is begun only ahead of the later
            // pages; otherwise the PDF would open with a blank page.
            if (page > 0)
                writer.newPage();
            // At 300 units to the inch this is 6 by 4 inches, so 900 by 600 pixels come to 150 per
            // inch, above the 96 or so that the lowest level keeps.
            painter.drawImage(QRect(0, 0, 1800, 1200), photo);
        }
        painter.end();
        return file;
    }

    /// Types `text` into a password field as a person does.
    void typeInto(const QString &name, const QString &text)
    {
        auto *field = shown<QLineEdit>(name);
        ASSERT_NE(field, nullptr) << name.toStdString();
        // Key events rather than `setText`, which does not emit `textEdited`, so the field reacts
        // as it does to a person. Selecting and erasing first keeps a second call from adding to
        // the text of the first.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        // Lets the window catch up, since callers read labels and button states right after this.
        settle();
    }

    /// A PNG of `size` filled with `color`.
    QString png(const QString &name, QColor color, QSize size = QSize(120, 80))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString file = path(name);
        EXPECT_TRUE(image.save(file));
        return file;
    }

    /// A page that shows `words` only as a picture, as a scanner makes it.
    QString scannedPdf(const QString &name, const QStringList &words)
    {
        const QString file = path(name);
        QPdfWriter writer(file);
        writer.setResolution(200);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        QPainter painter(&writer);
        for (qsizetype page = 0; page < words.size(); ++page) {
            if (page > 0)
                writer.newPage();
            // At the writer's 200 units to the inch, 1700 by 2200 is 8.5 by 11 inches, the Letter
            // page set above. The words exist just as pixels, so the page has no text to extract
            // until OCR adds it.
            QImage scan(1700, 2200, QImage::Format_Grayscale8);
            scan.fill(Qt::white);
            QPainter ink(&scan);
            QFont font(QStringLiteral("DejaVu Sans"));
            // Set in pixels, so the letters have the same size whatever resolution the image
            // reports: 90 of 200 to the inch, a little under half an inch.
            font.setPixelSize(90);
            ink.setFont(font);
            ink.setPen(Qt::black);
            ink.drawText(QRect(100, 300, 1500, 300), Qt::AlignLeft | Qt::AlignVCenter, words.at(page));
            // The image's painter has to finish before the page's painter draws the image.
            ink.end();
            painter.drawImage(QRect(0, 0, 1700, 2200), scan);
        }
        painter.end();
        return file;
    }

    QString groupLabel(const QString &name) const
    {
        auto *group = shown<StripGroup>(name);
        return group ? group->caption()->text() : QStringLiteral("<none>");
    }
};

TEST_F(PdfJobScreensTest, CompressTilesAndRowsAgreeAndTheOutputIsSmallerAndSound)
{
    const QString photos = photoPdf(QStringLiteral("photos.pdf"), 2);
    PdfFixtures::Document formDocument = PdfFixtures::textPages({QStringLiteral("Form")});
    // A form field makes this the file that compression is expected to leave as it is.
    formDocument.pages[0].formField = true;
    const QString form = path(QStringLiteral("form.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(form, formDocument));

    open(QStringLiteral("pdf.compress"));
    // The photos go first, and the size check at the end takes the first output to be theirs.
    dropFiles({photos, form});
    EXPECT_EQ(mainTitle(), QStringLiteral("Compress 2 PDFs"));
    clickTile(QStringLiteral("low"));
    EXPECT_EQ(model->toolModel<PdfCompressModel>(ToolIds::pdfCompress)->options().level, PdfCompressLevel::low);
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    auto *low = panel->findChild<pv::Button *>(QStringLiteral("pdfLevelPicker.low"));
    ASSERT_NE(low, nullptr);
    EXPECT_TRUE(low->isChecked()) << "the Smallest tile is the Low row";
    // The count of files with forms comes in after the drop, so the warning is read only once it
    // has reached 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->toolModel<PdfCompressModel>(ToolIds::pdfCompress)->filesWithForms() == 1; }, 20000));
    settle();
    EXPECT_EQ(label(QStringLiteral("compressPdfInspector.warning")),
              QStringLiteral("One PDF has form fields, so it's kept as-is to avoid losing them."));
    EXPECT_EQ(label(QStringLiteral("compressPdfInspector.note")),
              QStringLiteral("Images are downsampled to about 96 DPI. Text stays sharp and selectable."));
    // High and back to Low: the first click shows that the panel changes the model's options, the
    // second restores the level that the run is meant to use.
    click(panel->findChild<pv::Button *>(QStringLiteral("pdfLevelPicker.high")));
    EXPECT_EQ(model->toolModel<PdfCompressModel>(ToolIds::pdfCompress)->options().level, PdfCompressLevel::high);
    click(panel->findChild<pv::Button *>(QStringLiteral("pdfLevelPicker.low")));
    closeOptions();

    ASSERT_TRUE(runSelectedTool(*model->toolModel<PdfCompressModel>(ToolIds::pdfCompress)->runner()));
    const QStringList written = outputs(model->toolModel<PdfCompressModel>(ToolIds::pdfCompress)->runner());
    // The form PDF counts as an output too, though its content is kept.
    ASSERT_EQ(written.size(), 2);
    for (const QString &file : written)
        EXPECT_TRUE(PdfFixtures::qpdfCheck(file));
    // Size is compared for the photos alone, as the form PDF is not meant to shrink. The page
    // count guards against a file that is smaller because it lost a page.
    EXPECT_LT(QFileInfo(written.first()).size(), QFileInfo(photos).size());
    EXPECT_EQ(PdfFixtures::qpdfPageCount(written.first()), 2);
}

TEST_F(PdfJobScreensTest, PasswordsAreComparedExactlyUsedAsTypedAndTakenOffAgain)
{
    const QString report = textPdf(QStringLiteral("report.pdf"), {QStringLiteral("Secret plans")});
    open(QStringLiteral("pdf.password"));
    dropFiles({report});
    EXPECT_EQ(mainTitle(), QStringLiteral("Lock"));
    EXPECT_FALSE(mainButton()->isEnabled());
    EXPECT_EQ(spoken(shown<QLineEdit>(QStringLiteral("pdfPasswordStrip.new"))), QStringLiteral("New password"));
    EXPECT_EQ(spoken(shown<QLineEdit>(QStringLiteral("pdfPasswordStrip.confirm"))), QStringLiteral("Confirm password"));

    typeInto(QStringLiteral("pdfPasswordStrip.new"), QStringLiteral("abc"));
    // With the second field still empty the group keeps its usual label; the mismatch message
    // appears once both hold different texts.
    EXPECT_EQ(groupLabel(QStringLiteral("pdfPasswordStrip.passwords")), QStringLiteral("New password"));
    typeInto(QStringLiteral("pdfPasswordStrip.confirm"), QStringLiteral("abd"));
    EXPECT_EQ(groupLabel(QStringLiteral("pdfPasswordStrip.passwords")), QStringLiteral("The passwords don't match"));
    EXPECT_FALSE(mainButton()->isEnabled());

    // The outer spaces are part of the password, so trimming it anywhere between the field and the
    // written file would make the checks below fail.
    const QString typed = QStringLiteral(" secret ");
    typeInto(QStringLiteral("pdfPasswordStrip.new"), typed);
    typeInto(QStringLiteral("pdfPasswordStrip.confirm"), typed);
    EXPECT_EQ(groupLabel(QStringLiteral("pdfPasswordStrip.passwords")), QStringLiteral("New password"));
    // Both rows of the strip show what was typed in either.
    for (QLineEdit *field : window->findChildren<QLineEdit *>(QStringLiteral("pdfPasswordStrip.confirm")))
        EXPECT_EQ(field->text(), typed);
    ASSERT_TRUE(runSelectedTool(*model->toolModel<PdfPasswordModel>(ToolIds::pdfPassword)->runner()));
    const QString locked = outputs(model->toolModel<PdfPasswordModel>(ToolIds::pdfPassword)->runner()).value(0);
    ASSERT_FALSE(locked.isEmpty());
    // Three openings of the locked file: it passes with the text as typed, fails without the
    // spaces, and fails with no password at all.
    EXPECT_TRUE(PdfFixtures::qpdfCheck(locked, typed));
    EXPECT_NE(ExternalTools::run(QStringLiteral("qpdf"), {QStringLiteral("--password=secret"), QStringLiteral("--check"), locked}).exitCode, 0)
        << "the password opens it only as typed, outer spaces included";
    EXPECT_FALSE(ExternalTools::run(QStringLiteral("pdfinfo"), {locked}).ok());

    // Unlock the locked copy: its current password is asked for at the start, never in the strip.
    model->clearFiles();
    settle();
    dropFiles({locked}, false);
    click(shown<QAbstractButton>(QStringLiteral("glassSegmented.remove")));
    EXPECT_EQ(mainTitle(), QStringLiteral("Unlock"));
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("pdfPasswordStrip.new")), nullptr);
    ASSERT_TRUE(mainButton()->isEnabled());
    // Started by keys without waiting for the end, because the run stops at a password prompt that
    // the test has to answer first.
    startWithKeys();
    PasswordPromptDialog *prompt = nullptr;
    // The assignment inside the condition keeps the dialog found by the last poll for use below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (prompt = window->findChild<PasswordPromptDialog *>()) != nullptr; }, 20000));
    prompt->passwordField()->setText(typed);
    prompt->accept();
    ASSERT_TRUE(finishes(model->toolModel<PdfPasswordModel>(ToolIds::pdfPassword)->runner()));
    // This local hides the fixture's `open` for the rest of the test, so another tool could not be
    // opened by that name here.
    const QString open = outputs(model->toolModel<PdfPasswordModel>(ToolIds::pdfPassword)->runner()).value(0);
    ASSERT_FALSE(open.isEmpty());
    EXPECT_TRUE(ExternalTools::run(QStringLiteral("pdfinfo"), {open}).ok());
    // The text comes back unchanged, so unlocking gave a readable document and not just one that
    // opens.
    EXPECT_EQ(PdfFixtures::pageTexts(open), QStringList{QStringLiteral("Secret plans")});
}

TEST_F(PdfJobScreensTest, PageNumbersFollowTheOptionsAndAskBeforeFlattening)
{
    const QString three = textPdf(QStringLiteral("three.pdf"), {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    open(QStringLiteral("pdf.pageNumbers"));
    dropFiles({three});
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    auto *position = panel->findChild<QComboBox *>(QStringLiteral("pageNumbersInspector.position"));
    ASSERT_NE(position, nullptr);
    position->setCurrentIndex(3);
    // `setCurrentIndex` does not emit `activated`, which Qt sends for a choice made by the user,
    // so the test emits it by hand. Index 3 is the top left position, as the model's options
    // confirm below.
    Q_EMIT position->activated(3);
    auto *format = panel->findChild<QComboBox *>(QStringLiteral("pageNumbersInspector.format"));
    format->setCurrentIndex(2);
    // Index 2 is the format that reads "1 of 3", as the page texts show after the run.
    Q_EMIT format->activated(2);
    settle();
    EXPECT_EQ(label(QStringLiteral("pageNumbersInspector.startAt")), QStringLiteral("First page is “1”"));
    closeOptions();
    EXPECT_EQ(model->toolModel<PageNumbersModel>(ToolIds::pdfPageNumbers)->options().position, PageNumberPosition::topLeft);
    auto *custom = shown<QAbstractButton>(QStringLiteral("presetTiles.topLeft"));
    ASSERT_NE(custom, nullptr) << "a fourth tile stands for the position chosen in the panel";
    EXPECT_TRUE(custom->isChecked());

    ASSERT_TRUE(runSelectedTool(*model->toolModel<PageNumbersModel>(ToolIds::pdfPageNumbers)->runner()));
    const QString numbered = outputs(model->toolModel<PageNumbersModel>(ToolIds::pdfPageNumbers)->runner()).value(0);
    ASSERT_FALSE(numbered.isEmpty());
    EXPECT_TRUE(PdfFixtures::qpdfCheck(numbered));
    const QStringList texts = PdfFixtures::pageTexts(numbered);
    ASSERT_EQ(texts.size(), 3);
    // The first and last pages together show that the number counts up while the total stays at 3.
    EXPECT_TRUE(texts[0].contains(QStringLiteral("1 of 3"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[2].contains(QStringLiteral("3 of 3"))) << texts[2].toStdString();

    // A PDF with a form field: numbering would flatten it, so the strip asks, and Cancel starts nothing.
    PdfFixtures::Document formDocument = PdfFixtures::textPages({QStringLiteral("Form")});
    formDocument.pages[0].formField = true;
    const QString form = path(QStringLiteral("form.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(form, formDocument));
    // Takes out the numbered file, so the question below concerns the form alone.
    model->clearFiles();
    settle();
    dropFiles({form});
    startWithKeys();
    QMessageBox *confirm = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (confirm = window->findChild<QMessageBox *>(QStringLiteral("pageNumbersStrip.flatten"))) != nullptr; },
                                20000));
    EXPECT_EQ(confirm->text(), QStringLiteral("This PDF has fillable fields. Adding page numbers will flatten them."));
    // Escape picks the message box's cancel button.
    QTest::keyClick(confirm, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(model->toolModel<PageNumbersModel>(ToolIds::pdfPageNumbers)->runner()->isRunning());
    // Beyond not running, the runner holds no items, so the cancelled start queued nothing and
    // nothing is left of the earlier run.
    EXPECT_TRUE(model->toolModel<PageNumbersModel>(ToolIds::pdfPageNumbers)->runner()->items().isEmpty());
}

TEST_F(PdfJobScreensTest, ImagesBecomeOnePdfAndAPdfBecomesImages)
{
    // Three plain colours, so that the order of the pages can be told from one pixel of each.
    const QStringList images{png(QStringLiteral("1.png"), Qt::red), png(QStringLiteral("2.png"), Qt::green),
                             png(QStringLiteral("3.png"), Qt::blue)};
    open(QStringLiteral("pdf.imagesToPdf"));
    dropFiles(images);
    EXPECT_EQ(label(QStringLiteral("imagesPdfPageList.count")), QStringLiteral("3 images become one PDF"));
    EXPECT_EQ(mainTitle(), QStringLiteral("Make PDF"));
    clickTile(QStringLiteral("a4"));
    EXPECT_EQ(model->toolModel<ImagesPdfModel>(ToolIds::pdfImagesToPdf)->options().pageSize, PdfPageSize::a4);
    ASSERT_TRUE(runSelectedTool(*model->toolModel<ImagesPdfModel>(ToolIds::pdfImagesToPdf)->runner()));
    const QString made = outputs(model->toolModel<ImagesPdfModel>(ToolIds::pdfImagesToPdf)->runner()).value(0);
    ASSERT_FALSE(made.isEmpty());
    EXPECT_TRUE(PdfFixtures::qpdfCheck(made));
    EXPECT_EQ(PdfFixtures::qpdfPageCount(made), 3);
    const QString info = QString::fromUtf8(ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {made}).standardOutput);
    // pdfinfo adds this name to the page size when the size matches A4, so it proves that the
    // chosen tile reached the file.
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    // One picture per page, in the list's order: red, green, blue.
    QList<QRgb> colours;
    for (int page = 1; page <= 3; ++page) {
        const QImage shown = PdfFixtures::renderedPage(made, page, 20);
        // The middle of the page lies on the picture even where margins surround it.
        colours << shown.pixel(shown.width() / 2, shown.height() / 2);
    }
    ASSERT_EQ(colours.size(), 3);
    // Lower bounds instead of exact values leave room for shifts of colour in encoding and
    // rendering.
    EXPECT_GT(qRed(colours[0]), 200);
    EXPECT_GT(qGreen(colours[1]), 100);
    EXPECT_GT(qBlue(colours[2]), 200);

    // A 12-page PDF the other way: JPEG pages at 300 dpi.
    QStringList texts;
    for (int page = 1; page <= 12; ++page)
        texts << QStringLiteral("P%1").arg(page);
    const QString twelve = textPdf(QStringLiteral("twelve.pdf"), texts);
    model->clearFiles();
    settle();
    dropFiles({twelve});
    EXPECT_EQ(mainTitle(), QStringLiteral("Export pages"));
    click(shown<QAbstractButton>(QStringLiteral("glassSegmented.jpeg")));
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    click(panel->findChild<pv::Button *>(QStringLiteral("imagesPdfInspector.resolution.300")));
    closeOptions();
    // The panel's 300 button stands for `print` in the options.
    EXPECT_EQ(model->toolModel<ImagesPdfModel>(ToolIds::pdfImagesToPdf)->options().resolution, PageImageResolution::print);
    ASSERT_TRUE(runSelectedTool(*model->toolModel<ImagesPdfModel>(ToolIds::pdfImagesToPdf)->runner()));
    // Exporting pages gives a folder as the output, not one entry per page, so the pictures are
    // counted inside it.
    const QString folder = outputs(model->toolModel<ImagesPdfModel>(ToolIds::pdfImagesToPdf)->runner()).value(0);
    ASSERT_FALSE(folder.isEmpty());
    const QStringList jpegs = QDir(folder).entryList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, QDir::Files);
    EXPECT_EQ(jpegs.size(), 12) << folder.toStdString();
}

TEST_F(PdfJobScreensTest, OcrCountsTheTextPagesAndMakesTheScansSearchable)
{
    const QString scans = scannedPdf(QStringLiteral("scans.pdf"), {QStringLiteral("INVOICE 4711"), QStringLiteral("RECEIPT 815"),
                                                                   QStringLiteral("ORDER 99")});
    const QString text = textPdf(QStringLiteral("text.pdf"), {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"),
                                                              QStringLiteral("T4")});
    // Scans first, then text: pages 1 to 3 have no text and pages 4 to 7 do, which the note and
    // the page indexes below rely on.
    const QString mixed = path(QStringLiteral("mixed.pdf"));
    ASSERT_TRUE(ExternalTools::runOrFail(QStringLiteral("qpdf"), {QStringLiteral("--empty"), QStringLiteral("--pages"), scans, text,
                                                                  QStringLiteral("--"), mixed})
                    .ok());
    open(QStringLiteral("pdf.ocr"));
    dropFiles({mixed});
    auto *menu = shown<StripMenu>(QStringLiteral("pdfOcrStrip.language"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(spoken(menu), QStringLiteral("Automatic"));
    click(menu);
    ASSERT_NE(menu->menu(), nullptr);
    QAction *english = nullptr;
    // Looked up by its text, so the test does not depend on where the language stands in the menu.
    for (QAction *action : menu->menu()->actions())
        if (action->text() == QStringLiteral("English"))
            english = action;
    ASSERT_NE(english, nullptr);
    english->trigger();
    // Triggering an action from code does not close the popup, which would otherwise stay open
    // over the window.
    menu->menu()->close();
    settle();
    EXPECT_TRUE(model->toolModel<PdfOCRModel>(ToolIds::pdfOcr)->options().language.has_value());
    // Pages are counted after the drop, so the note is read only when the total of 3 + 4 = 7 is
    // known.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->toolModel<PdfOCRModel>(ToolIds::pdfOcr)->totalPages() == 7; }, 20000));
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    // 7 pages less the 4 with text leaves the 3 scans.
    EXPECT_EQ(label(QStringLiteral("ocrPdfInspector.note")),
              QStringLiteral("4 of 7 pages already have text — those are kept as-is. The other 3 get OCR."));
    closeOptions();

    ASSERT_TRUE(runSelectedTool(*model->toolModel<PdfOCRModel>(ToolIds::pdfOcr)->runner()));
    const QString searchable = outputs(model->toolModel<PdfOCRModel>(ToolIds::pdfOcr)->runner()).value(0);
    ASSERT_FALSE(searchable.isEmpty());
    EXPECT_TRUE(PdfFixtures::qpdfCheck(searchable));
    const QStringList pages = PdfFixtures::pageTexts(searchable);
    ASSERT_EQ(pages.size(), 7);
    // Looks for one word rather than the whole line, so a misread digit does not fail the test.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("INVOICE"))) << pages[0].toStdString();
    // Index 3 is the first text page, after the scans at 0 to 2. An exact match shows that OCR
    // added nothing to a page that already had text.
    EXPECT_EQ(pages[3], QStringLiteral("T1"));
}

} // namespace
