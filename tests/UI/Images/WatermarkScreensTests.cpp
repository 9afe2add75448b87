// The photo and PDF watermark editors driven as a person would, in the real main window over a real application
// model; the outputs are read back with identify (photos) and qpdf, pdfinfo and pdftoppm (PDFs).
#include "UI/Images/ImageScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/Components/LabeledSlider.h"
#include "UI/Components/WatermarkCanvas.h"
#include "UI/Editors/WatermarkBatchList.h"
#include "UI/Editors/WatermarkEditor.h"
#include "UI/Images/ImageWatermarkStage.h"
#include "UI/PDF/PdfWatermarkStage.h"
#include "UI/Strips/StripChip.h"

#include "App/ToolModels/ImageWatermarkModel.h"
#include "App/ToolModels/PdfWatermarkModel.h"
#include "Support/ImageFixtures.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPdfWriter>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <array>

namespace {

// Shares the lookups and sample files of the watermark tests. A test opens a tool, drops files,
// waits for the editor to read the first one, works the controls and then compares the tool
// model's spec with what the screen shows; some go on to run the job and inspect the written
// files. Lookups default to the photo editor, so PDF tests pass "pdfWatermarkEditor".
class PhotoWatermarkScreens : public ImageScreensTest {
protected:
    // Looks the editor up afresh on each call, so a test that removes a file gets the editor shown
    // now and not a stale pointer. The result is null when no such editor is on screen.
    WatermarkEditor *editor(const QString &name = QStringLiteral("imageWatermarkEditor")) const
    {
        return shown<WatermarkEditor>(name);
    }
    WatermarkCanvas *canvas(const QString &name = QStringLiteral("imageWatermarkEditor")) const
    {
        return editor(name) ? editor(name)->canvas() : nullptr;
    }
    // Gives the middle of a layer in the canvas's own coordinates, ready for mouse events. A
    // missing layer yields (0, 0) instead of a crash, so the checks after the click or drag are
    // what reveal it.
    QPoint centreOf(WatermarkCanvas *on, WatermarkTarget target) const
    {
        WatermarkLayerView *layer = on->layer(target);
        return layer ? layer->contentRect(on->size()).center().toPoint() : QPoint();
    }
    /// Waits until the editor has read its file.
    static bool read(WatermarkEditor *shownEditor)
    {
        // The photo is tested first because a spy sees only signals emitted after its creation,
        // and the file may already have been read. The last test accepts a photo that arrived even
        // though the wait of up to 10 seconds reported no signal.
        return shownEditor && (!shownEditor->photo().isNull() || QSignalSpy(shownEditor, &WatermarkEditor::fileRead).wait(10000) ||
                               !shownEditor->photo().isNull());
    }
    // Writes a PDF whose page tree has no pages, enough for drops where only the kind of file
    // matters. The file is closed, and so flushed, when `file` leaves scope, before the caller
    // uses the path.
    QString emptyPdf(const QString &name)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                   "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
        return file.fileName();
    }
    /// A white PDF of `pages` pages of `size` points, written by Qt.
    QString whitePdf(const QString &name, int pages, QSizeF size = QSizeF(595, 842))
    {
        const QString file = path(name);
        QPdfWriter writer(file);
        // Page size and margins have to be set before the painter starts, because starting it
        // opens the first page with the layout in force at that moment.
        writer.setPageSize(QPageSize(size, QPageSize::Point));
        writer.setPageMargins({});
        // Declared after the writer and so destroyed before it, which ends the document; the file
        // is complete by the time the caller receives the path.
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            // The painter has already opened page one, so three pages need two calls. A call for
            // page 0 would leave a blank page in front.
            if (page > 0)
                writer.newPage();
            painter.drawText(QPointF(40, 40), QStringLiteral("Page %1").arg(page + 1));
        }
        return file;
    }
};

TEST_F(PhotoWatermarkScreens, TextChipDragsDropsAndResizes)
{
    open(QStringLiteral("image.watermark"));
    ASSERT_TRUE(dynamic_cast<ImageWatermarkStage *>(stage())) << (stage() ? stage()->metaObject()->className() : "none");
    // Before any file is dropped the main button may be absent or disabled; both count as not
    // startable.
    EXPECT_TRUE(!mainButton() || !mainButton()->isEnabled());
    dropPictures({ImageFixtures::makeJpeg(path(QStringLiteral("photo.jpg")), {}, QSize(640, 480))});
    ASSERT_NE(editor(), nullptr);
    ASSERT_TRUE(read(editor()));
    EXPECT_EQ(label(QStringLiteral("imageWatermarkEditor.hint")), QStringLiteral("Add a logo image or some text, then drag it onto the photo."));
    EXPECT_EQ(figureValue(), QStringLiteral("Nothing yet"));
    EXPECT_EQ(spoken(shown<QWidget>(QStringLiteral("imageWatermarkEditor.remove"))), QStringLiteral("Remove this photo"));
    // The batch list is for several photos, so a single one must not bring it up.
    EXPECT_EQ(shown<WatermarkBatchList>(QStringLiteral("watermarkBatchList")), nullptr);

    // One click turns the text on, fills in "Your text" and selects the layer, which in turn
    // brings up the text controls and enables the main button.
    click(shown<StripChip>(QStringLiteral("imageWatermarkStrip.text")));
    ImageWatermarkModel *watermark = model->toolModel<ImageWatermarkModel>(ToolIds::imageWatermark);
    EXPECT_EQ(watermark->spec().text, QStringLiteral("Your text"));
    EXPECT_EQ(watermark->selected(), WatermarkTarget::text);
    EXPECT_NE(shown<QWidget>(QStringLiteral("imageWatermarkEditor.textControls")), nullptr);
    EXPECT_EQ(figureCaption(), QStringLiteral("Drag it on the photo to place it"));
    EXPECT_TRUE(mainButton()->isEnabled());

    WatermarkCanvas *onCanvas = canvas();
    const QPoint from = centreOf(onCanvas, WatermarkTarget::text);
    // The drop point lies far outside the canvas to the upper right. The centre is held to the
    // range 0 to 1, so it ends at exactly (1, 0) and can be compared without a tolerance.
    dragOn(onCanvas, from, from + QPoint(2000, -2000));
    EXPECT_EQ(watermark->spec().textPlacement.centerX, 1);
    EXPECT_EQ(watermark->spec().textPlacement.centerY, 0);

    // A PDF and a picture dropped on the hint row: the picture becomes the logo and is selected.
    QWidget *addRow = editor()->addRow();
    const QString logo = solidPng(QStringLiteral("logo.png"), Qt::blue, {200, 50}); // aspect 4
    // A drop without any picture is refused and must leave the logo off. In the mixed drop below
    // the PDF comes first, so the picture has to be searched for and not taken from the front of
    // the list.
    EXPECT_FALSE(dropOn(editor(), {emptyPdf(QStringLiteral("only.pdf"))}, addRow->geometry().center()));
    EXPECT_FALSE(watermark->spec().logoEnabled);
    EXPECT_TRUE(dropOn(editor(), {emptyPdf(QStringLiteral("a.pdf")), logo}, addRow->geometry().center()));
    settle();
    EXPECT_TRUE(watermark->spec().logoEnabled);
    EXPECT_EQ(watermark->selected(), WatermarkTarget::logo);
    const double w = onCanvas->width();
    const QRectF drawn = onCanvas->layer(WatermarkTarget::logo)->contentRect(onCanvas->size());
    // A new logo is 0.22 of the canvas width. With its aspect of 4 the height is 0.22 / 4 = 0.055
    // of that same width, not of the canvas height.
    EXPECT_NEAR(drawn.width(), 0.22 * w, 1.0);
    EXPECT_NEAR(drawn.height(), 0.055 * w, 1.0);

    const double size = watermark->spec().logoPlacement.sizeFraction;
    QWidget *knob = onCanvas->resizeKnob();
    ASSERT_TRUE(knob->isVisible());
    dragOn(knob, knob->rect().center(), knob->rect().center() + QPoint(30, 10));
    // The knob turns the two directions into one by averaging: (30 + 10) / 2 = 20 pixels, added as
    // a fraction of the canvas width. The tight tolerance means the size is not snapped to steps.
    EXPECT_NEAR(watermark->spec().logoPlacement.sizeFraction, size + 20.0 / w, 1e-9);
    EXPECT_EQ(figureValue(), QStringLiteral("Logo + Text"));
    // Screen readers read the painted layers, and find each as an element of its own where it is drawn.
    EXPECT_EQ(spoken(onCanvas), QStringLiteral("Logo, Your text"));
    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(onCanvas);
    ASSERT_NE(element, nullptr);
    // At least two, as only the first two children are checked; they have to be the logo and then
    // the text, in the order of the table below.
    ASSERT_GE(element->childCount(), 2);
    const std::array<std::pair<QString, WatermarkTarget>, 2> layers{{{QStringLiteral("Logo"), WatermarkTarget::logo},
                                                                     {QStringLiteral("Text"), WatermarkTarget::text}}};
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface *layer = element->child(i);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->text(QAccessible::Name), layers[i].first);
        EXPECT_EQ(element->indexOfChild(layer), i);
        const QRect drawnAt = onCanvas->layer(layers[i].second)->contentRect(onCanvas->size()).toAlignedRect();
        // Accessibility rectangles are in screen coordinates, so the layer's canvas rectangle is
        // widened to whole pixels and then moved by mapToGlobal.
        EXPECT_EQ(layer->rect(), QRect(onCanvas->mapToGlobal(drawnAt.topLeft()), drawnAt.size()));
        // The logo was dropped and resized last, so it alone is selected.
        EXPECT_EQ(layer->state().selected, layers[i].second == WatermarkTarget::logo);
    }
    const QPoint textCentre = onCanvas->mapToGlobal(centreOf(onCanvas, WatermarkTarget::text));
    // Finding a child by position also works in screen coordinates, and has to return the same
    // element as asking for it by index.
    EXPECT_EQ(element->childAt(textCentre.x(), textCentre.y()), element->child(1));
}

TEST_F(PhotoWatermarkScreens, InlineTextCommitsOnReturnAndABlankTurnsTheTextOff)
{
    open(QStringLiteral("image.watermark"));
    dropPictures({ImageFixtures::makeJpeg(path(QStringLiteral("photo.jpg")), {}, QSize(640, 480))});
    ASSERT_TRUE(read(editor()));
    click(shown<StripChip>(QStringLiteral("imageWatermarkStrip.text")));
    ImageWatermarkModel *watermark = model->toolModel<ImageWatermarkModel>(ToolIds::imageWatermark);
    WatermarkCanvas *onCanvas = canvas();

    // A double click on the text layer opens an inline field over it; the field exists only while
    // editing, so it is fetched again for each edit.
    QTest::mouseDClick(onCanvas, Qt::LeftButton, {}, centreOf(onCanvas, WatermarkTarget::text));
    settle();
    QLineEdit *field = editor()->textField();
    ASSERT_NE(field, nullptr);
    // Typing replaces the selection; without this the new word would be mixed into the existing
    // text.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Hello"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(watermark->spec().text, QStringLiteral("Hello"));
    EXPECT_EQ(watermark->selected(), WatermarkTarget::text);

    QTest::mouseDClick(onCanvas, Qt::LeftButton, {}, centreOf(onCanvas, WatermarkTarget::text));
    settle();
    field = editor()->textField();
    ASSERT_NE(field, nullptr);
    // Committing an empty field turns the layer off and clears the selection, but the stored text
    // stays "Hello". The blank is never written into the spec.
    field->clear();
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_FALSE(watermark->spec().textEnabled);
    EXPECT_EQ(watermark->selected(), std::nullopt);
    EXPECT_EQ(watermark->spec().text, QStringLiteral("Hello"));
    EXPECT_EQ(editor()->textField(), nullptr);
}

TEST_F(PhotoWatermarkScreens, StyledTextIsStampedOnEveryPhoto)
{
    open(QStringLiteral("image.watermark"));
    const QStringList sources{solidPng(QStringLiteral("one.png"), Qt::white, {400, 300}),
                              solidPng(QStringLiteral("two.png"), Qt::white, {400, 300})};
    // JPEG sources, so the outputs are "<stem> watermarked.jpg".
    QStringList jpegs;
    for (const QString &source : sources) {
        const QString jpeg = QString(source).replace(QStringLiteral(".png"), QStringLiteral(".jpg"));
        // Quality 95 keeps plain white close to 255 after JPEG coding, which the brightness limit
        // of 240 on the output relies on.
        ASSERT_TRUE(QImage(source).save(jpeg, "JPEG", 95));
        jpegs << jpeg;
    }
    dropPictures(jpegs);
    ASSERT_TRUE(read(editor()));
    EXPECT_EQ(mainTitle(), QStringLiteral("Add watermark 2 images"));
    click(shown<StripChip>(QStringLiteral("imageWatermarkStrip.text")));
    ImageWatermarkModel *watermark = model->toolModel<ImageWatermarkModel>(ToolIds::imageWatermark);
    // spec() is copied, changed and handed back whole, so the fields not touched here keep the
    // values the chip gave them.
    WatermarkSpec spec = watermark->spec();
    spec.text = QStringLiteral("MMMM");
    spec.textPlacement.sizeFraction = 0.2;
    spec.textPlacement.centerX = 0.5;
    spec.textPlacement.centerY = 0.5;
    watermark->setSpec(spec);
    settle();

    auto *controls = shown<QWidget>(QStringLiteral("imageWatermarkEditor.textControls"));
    ASSERT_NE(controls, nullptr);
    auto *font = controls->findChild<QComboBox *>(QStringLiteral("imageWatermarkEditor.font"));
    font->setCurrentIndex(font->findData(QStringLiteral("serif")));
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the test emits it to stand in for the click.
    Q_EMIT font->activated(font->currentIndex());
    click(controls->findChild<QPushButton *>(QStringLiteral("imageWatermarkEditor.italic")));
    EXPECT_EQ(spoken(controls->findChild<QPushButton *>(QStringLiteral("imageWatermarkEditor.bold"))), QStringLiteral("Bold"));
    click(controls->findChild<QPushButton *>(QStringLiteral("imageWatermarkEditor.color")));
    auto *dialog = window->findChild<QColorDialog *>(QStringLiteral("imageWatermarkEditor.colorDialog"));
    ASSERT_NE(dialog, nullptr);
    dialog->setCurrentColor(Qt::red);
    dialog->accept();
    settle();
    auto *opacity = controls->findChild<LabeledSlider *>(QStringLiteral("imageWatermarkEditor.opacity"));
    // The slider runs on whole positions, so the opacity is converted first: 0.5 is eight steps of
    // 0.05 above the lower end of 0.1.
    opacity->slider()->setValue(LabeledSlider::positionOf(0.5, 0.1, 1.0, 0.05));
    // Moving the slider from code does not emit actionTriggered, so the signal a user's move would
    // cause is sent by hand.
    Q_EMIT opacity->slider()->actionTriggered(QAbstractSlider::SliderMove);
    settle();
    // Read again because the earlier copy does not follow the changes made through the controls.
    spec = watermark->spec();
    EXPECT_EQ(spec.textDesign, WatermarkFontDesign::serif);
    EXPECT_TRUE(spec.textItalic);
    EXPECT_DOUBLE_EQ(spec.textPlacement.opacity, 0.5);
    EXPECT_EQ(spec.textColor.qColor().rgb(), QColor(Qt::red).rgb());
    EXPECT_EQ(opacity->valueText(), QStringLiteral("50%"));

    // The colour dialog had the keyboard; the window takes it back.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    startWithKeys();
    ASSERT_TRUE(finishes(watermark->runner()));
    const QStringList written = outputs(watermark->runner());
    ASSERT_EQ(written.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Outputs are matched to sources by index, so this also checks that the run keeps the
        // order of the dropped files.
        EXPECT_EQ(QFileInfo(written[i]).fileName(), QFileInfo(jpegs[i]).completeBaseName() + QStringLiteral(" watermarked.jpg"));
        EXPECT_EQ(identify(written[i], QStringLiteral("%wx%h")), QStringLiteral("400x300"));
        const QImage out(written[i]);
        // Unchanged away from the text; the text's middle is reddened at half opacity.
        for (const QPoint at : {QPoint(10, 10), QPoint(390, 290), QPoint(10, 290)})
            EXPECT_GT(out.pixelColor(at).lightness(), 240) << at.x() << "," << at.y();
        int reddish = 0;
        // Row 150 is the middle of the 300 pixel height, and the columns reach 80 to either side
        // of the centre at 200.
        for (int x = 120; x < 280; ++x) {
            const QColor c = out.pixelColor(x, 150);
            // Red at half opacity over white gives about (255, 127, 127), which meets all three
            // limits, while untouched white fails on green and blue. Only a handful of matches is
            // asked for, since the row also crosses the gaps between strokes.
            if (c.red() > 200 && c.green() < 190 && c.blue() < 190)
                ++reddish;
        }
        EXPECT_GT(reddish, 5) << written[i].toStdString();
    }
}

TEST_F(PhotoWatermarkScreens, ThePhotosOfAMixedListAreListedUnderTheEditor)
{
    open(QStringLiteral("image.watermark"));
    const QString first = ImageFixtures::makeJpeg(path(QStringLiteral("first.jpg")), {}, QSize(320, 240));
    const QString second = ImageFixtures::makeJpeg(path(QStringLiteral("second.jpg")), {}, QSize(240, 320));
    // The PDF sits between the two photos, so the batch list has to filter by kind and cannot
    // simply take the first files.
    dropPictures({first, whitePdf(QStringLiteral("doc.pdf"), 1), second});
    ASSERT_TRUE(read(editor()));
    click(shown<StripChip>(QStringLiteral("imageWatermarkStrip.text")));
    auto *list = shown<WatermarkBatchList>(QStringLiteral("watermarkBatchList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(label(QStringLiteral("watermarkBatchList.heading")), QStringLiteral("Applied to all 2 photos"));
    // Both photos have a row, including the one already open in the editor; the PDF has none.
    EXPECT_EQ(list->view()->model()->rowCount(), 2);
    // A hairline parts the two rows, as one parts the rows from "Add more…".
    const QImage shot = list->grab().toImage();
    const QRect secondRow = list->view()->visualRect(list->view()->model()->index(1, 0));
    // The row's rectangle is in viewport coordinates while the picture is of the whole list
    // widget, so the point has to be mapped before it is used to read a pixel.
    const QPoint line = list->view()->viewport()->mapTo(list, QPoint(secondRow.width() * 3 / 4, secondRow.top()));
    EXPECT_NE(shot.pixelColor(line), shot.pixelColor(line + QPoint(0, 3)));
    // Equal colours three pixels above and below show that the different pixel between them is a
    // thin line and not a change of row background.
    EXPECT_EQ(shot.pixelColor(line - QPoint(0, 3)), shot.pixelColor(line + QPoint(0, 3)));
    EXPECT_EQ(figureCaption(), QStringLiteral("Same place on all 3 photos"));
    EXPECT_EQ(mainTitle(), QStringLiteral("Add watermark 3 images"));
    EXPECT_EQ(editor()->file().url.toLocalFile(), first);

    // Removes the photo shown, not the whole list: the PDF and the second photo remain, and the
    // editor moves on to that photo.
    click(shown<QWidget>(QStringLiteral("imageWatermarkEditor.remove")));
    ASSERT_EQ(model->files().size(), 2);
    // The lookup is repeated on every poll and allows for null, as the editor may be missing or
    // replaced while the next file is brought in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->file().url.toLocalFile() == second; }, 5000));
    ASSERT_TRUE(read(editor()));
    // 240 / 320 = 0.75, a portrait shape; the aspect of the removed 320 × 240 photo would be about
    // 1.33.
    EXPECT_NEAR(editor()->previewAspect(), 240.0 / 320.0, 0.01);
    // With one photo left the batch list goes away, although the file list still holds two
    // entries.
    EXPECT_EQ(shown<WatermarkBatchList>(QStringLiteral("watermarkBatchList")), nullptr);
    EXPECT_EQ(model->toolModel<ImageWatermarkModel>(ToolIds::imageWatermark)->spec().text, QStringLiteral("Your text")); // the watermark stays
}

TEST_F(PhotoWatermarkScreens, PdfWatermarkIsStampedOnEveryPage)
{
    open(QStringLiteral("pdf.watermark"));
    ASSERT_TRUE(dynamic_cast<PdfWatermarkStage *>(stage())) << (stage() ? stage()->metaObject()->className() : "none");
    // A landscape first page: the preview takes its aspect once the page is read.
    const QString doc = whitePdf(QStringLiteral("doc.pdf"), 3, QSizeF(842, 595));
    dropPictures({doc});
    WatermarkEditor *pageEditor = editor(QStringLiteral("pdfWatermarkEditor"));
    ASSERT_NE(pageEditor, nullptr);
    // The wait is on the aspect itself, about 1.415 for this page, because the editor is on screen
    // before the page has been read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(pageEditor->previewAspect() - 842.0 / 595.0) < 1e-6; }, 10000));
    EXPECT_EQ(label(QStringLiteral("pdfWatermarkEditor.hint")), QStringLiteral("Add a logo or some text, then drag it onto the page."));
    EXPECT_EQ(spoken(shown<QWidget>(QStringLiteral("pdfWatermarkEditor.remove"))), QStringLiteral("Remove this PDF"));

    click(shown<StripChip>(QStringLiteral("pdfWatermarkStrip.text")));
    PdfWatermarkModel *watermark = model->toolModel<PdfWatermarkModel>(ToolIds::pdfWatermark);
    // The PDF tool starts from its own default text, unlike the photo tool's "Your text".
    EXPECT_EQ(watermark->spec().text, QStringLiteral("CONFIDENTIAL"));
    EXPECT_EQ(figureCaption(), QStringLiteral("On every page"));
    EXPECT_EQ(label(QStringLiteral("pdfWatermarkEditor.hint")), QStringLiteral("Applied to every page."));
    WatermarkCanvas *onCanvas = canvas(QStringLiteral("pdfWatermarkEditor"));
    const QPoint from = centreOf(onCanvas, WatermarkTarget::text);
    dragOn(onCanvas, from, from + QPoint(0, -onCanvas->height() / 4));
    // The text starts at the vertical middle and moves up a quarter of the height: 0.5 − 0.25 =
    // 0.25. The tolerance takes up the rounding to whole pixels.
    EXPECT_NEAR(watermark->spec().textPlacement.centerY, 0.25, 0.02);
    WatermarkSpec spec = watermark->spec();
    // Full opacity and pure red keep the stamped colour inside the narrow limits used on the
    // rendered pages; a half transparent red over white would have too much green and blue.
    spec.textPlacement.opacity = 1;
    spec.textColor = RGBAColor{1, 0, 0, 1};
    watermark->setSpec(spec);

    // A picture dropped on the window becomes the logo; the list keeps only the PDF.
    drag({QUrl::fromLocalFile(solidPng(QStringLiteral("logo.png"), Qt::blue, {80, 40}))}, true);
    settle();
    EXPECT_TRUE(watermark->spec().logoEnabled);
    EXPECT_EQ(model->files().size(), 1);

    startWithKeys();
    ASSERT_TRUE(finishes(watermark->runner()));
    const QStringList written = outputs(watermark->runner());
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(ExternalTools::run(QStringLiteral("qpdf"), {QStringLiteral("--check"), written.first()}).ok());
    const QString info = QString::fromUtf8(ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {written.first()}).standardOutput);
    // pdfinfo pads its columns with spaces, so the pattern accepts any amount before the 3.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3")))) << info.toStdString();
    // Every page shows the red text and the blue logo.
    const QString prefix = path(QStringLiteral("page"));
    // 30 dots per inch turns the 842 × 595 point page into roughly 351 × 248 pixels, small enough
    // to scan pixel by pixel. The tool writes one file per page as "<prefix>-<number>.png", with a
    // single digit for a document this short.
    ExternalTools::runOrFail(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), written.first(), prefix});
    for (int page = 1; page <= 3; ++page) {
        const QImage image(QStringLiteral("%1-%2.png").arg(prefix).arg(page));
        ASSERT_FALSE(image.isNull()) << page;
        int red = 0, blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Each comparison yields 0 or 1, so adding it counts the matching pixels. The
                // limits leave out white paper and the black page label, so only the stamp can
                // raise either count.
                red += c.red() > 180 && c.green() < 110 && c.blue() < 110;
                blue += c.blue() > 180 && c.red() < 110 && c.green() < 110;
            }
        // A few pixels are enough at this resolution; checking page by page catches a stamp that
        // was put only on the first one.
        EXPECT_GT(red, 3) << "page " << page;
        EXPECT_GT(blue, 3) << "page " << page;
    }
}

} // namespace
