// Renders the PDF screens in each state, light and dark, into <build>/gallery/pdf-<state>-<scheme>.png for a
// person to look at. It asserts that a screen reader walking the window in each state finds every painted text
// named.

#include "PdfScreensFixture.h"

#include "App/ToolModels/PdfOCRModel.h"
#include "Model/ToolIds.h"
#include "UI/AccessibilityWalk.h"
#include "UI/ViewsCaughtUp.h"
#include "UI/PDF/PdfDocSection.h"
#include "UI/PDF/PdfPageCell.h"
#include "UI/PDF/PdfPageGrid.h"
#include "UI/PDF/PdfPagesEditor.h"

#include "App/ToolModels/PdfPagesModel.h"
#include "DesignSystem/Appearance.h"

#include <QDir>
#include <QLineEdit>

namespace {

// Brings the window into one state after another and saves each as a light and a dark picture,
// counting them so that the test can tell whether one is missing.
class PdfGallery : public PdfScreensTest {
protected:
    QString folder() const
    {
        // Resolved from the folder of the test program, not the working directory, so the pictures
        // land in the same place wherever the test is started.
        const QString path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../gallery"));
        QDir().mkpath(path);
        return path;
    }

    // Walks the window for unnamed texts once, then saves one picture per scheme. It ends back in
    // the light palette, so the next state is set up and walked in the same colours as this one.
    void capture(const QString &state)
    {
        settle();
        waitForPictures();
        EXPECT_EQ(accessibilityFaults(window.get()), QStringList()) << state.toStdString();
        for (const bool dark : {false, true}) {
            window->setPalette(pv::Appearance::makePalette(dark));
            // A new palette can call for fresh layout and pictures, so both are waited for again
            // before the grab.
            settle();
            waitForPictures();
            const QImage image = window->grab().toImage();
            const QString path =
                QStringLiteral("%1/pdf-%2-%3.png").arg(folder(), state, dark ? QStringLiteral("dark") : QStringLiteral("light"));
            // A failed save leaves `capture` but not the test that called it; the missing shots
            // then show in the count at the end.
            ASSERT_TRUE(image.save(path)) << path.toStdString();
            ++m_shots;
        }
        window->setPalette(pv::Appearance::makePalette(false));
        settle();
        waitForPictures();
    }

    int m_shots = 0;
};

TEST_F(PdfGallery, EveryPdfScreen)
{
    // The page editor: empty, two documents with a turned selection, its options.
    open(QStringLiteral("pdf.pages"));
    capture(QStringLiteral("pages-empty"));
    dropFiles({textPdf(QStringLiteral("Report.pdf"), {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"),
                                                      QStringLiteral("R4"), QStringLiteral("R5")}),
               textPdf(QStringLiteral("Annex.pdf"), {QStringLiteral("X1"), QStringLiteral("X2")})});
    PdfPagesModel &pages = *model->toolModel<PdfPagesModel>(ToolIds::pdfPages);
    // Both files have to be read before the sections and cells below can be looked up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pages.isLoading() && pages.docs().size() == 2; }, 20000));
    settle();
    waitForPictures();
    const QList<PdfPageCell *> cells = window->findChild<PdfPagesEditor *>()->sections().first()->grid()->cells();
    // The thumbnails are asked for as the cells first paint, and arrive from the renderer's worker; the picture
    // waits for every page's.
    window->grab();
    // A timeout is reported but does not end the test, so the remaining screens are still drawn.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (const PdfDocSection *section : window->findChild<PdfPagesEditor *>()->sections())
            for (const PdfPageCell *cell : section->grid()->cells())
                if (!cell->hasImage())
                    return false;
        return true;
    }, 10000));
    // A plain click on the second page and a Ctrl-click on the third make up the selection that is
    // then turned by 90 degrees.
    pages.click(cells.at(1)->ref().id, Qt::NoModifier);
    pages.click(cells.at(2)->ref().id, Qt::ControlModifier);
    pages.rotate(90);
    capture(QStringLiteral("pages-editing"));
    ASSERT_NE(openOptions(), nullptr);
    capture(QStringLiteral("pages-options"));
    closeOptions();

    // Takes the two documents out, so the screens that follow show `Letter.pdf` alone.
    model->clearFiles();
    settle();
    waitForPictures();
    const QString report = textPdf(QStringLiteral("Letter.pdf"), {QStringLiteral("Dear"), QStringLiteral("Yours")});

    open(QStringLiteral("pdf.compress"));
    dropFiles({report});
    ASSERT_NE(openOptions(), nullptr);
    capture(QStringLiteral("compress-options"));
    closeOptions();

    open(QStringLiteral("pdf.ocr"));
    // The letter dropped for compression is still loaded here, and its two pages are the total
    // waited for. It also serves the page number and password screens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->toolModel<PdfOCRModel>(ToolIds::pdfOcr)->totalPages() == 2; }, 20000));
    ASSERT_NE(openOptions(), nullptr);
    capture(QStringLiteral("ocr-options"));
    closeOptions();

    open(QStringLiteral("pdf.pageNumbers"));
    ASSERT_NE(openOptions(), nullptr);
    capture(QStringLiteral("pageNumbers-options"));
    closeOptions();

    open(QStringLiteral("pdf.password"));
    auto *typed = shown<QLineEdit>(QStringLiteral("pdfPasswordStrip.new"));
    ASSERT_NE(typed, nullptr);
    QTest::keyClicks(typed, QStringLiteral("abc"));
    // Differs from the first field in its last letter, which brings up the mismatch message.
    QTest::keyClicks(shown<QLineEdit>(QStringLiteral("pdfPasswordStrip.confirm")), QStringLiteral("abd"));
    capture(QStringLiteral("password-mismatch"));

    QImage picture(QSize(90, 60), QImage::Format_RGB32);
    picture.fill(QColor(0x35, 0xC3, 0xC0));
    const QString one = path(QStringLiteral("one.png"));
    const QString two = path(QStringLiteral("two.png"));
    ASSERT_TRUE(picture.save(one));
    ASSERT_TRUE(picture.save(two));
    // Removes the letter, so the list holds just the two pictures.
    model->clearFiles();
    open(QStringLiteral("pdf.imagesToPdf"));
    dropFiles({one, two});
    capture(QStringLiteral("imagesToPdf-list"));
    // Eight states in two schemes each. A state added or taken out changes this number by 2.
    EXPECT_EQ(m_shots, 16);
}

} // namespace
