/*
 * Connects the OCR model and the app's file list to a job strip. `spec` supplies the builders for
 * the strip's language menu, result figure and options panel, while `mainOf` works out the main
 * button's title and the detail shown during work. The builders and callbacks hold references to
 * both models, so these must outlive the strip. After that, model signals keep the menu title, the
 * figure and the button current.
 */
#include "UI/PDF/PdfOcrStrip.h"

#include "UI/PDF/OcrPdfPanel.h"
#include "UI/PDF/PdfTexts.h"
#include "UI/Strips/StripFigure.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Strips/StripMenu.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/PdfOCRModel.h"
#include "Tools/PDF/OCR/OCRLanguageCatalog.h"

#include <QActionGroup>
#include <QMenu>

namespace {

/// Runs `refresh` whenever the model's counts change, as long as `view` lives.
void followCounts(QObject *view, PdfOCRModel &ocr, const std::function<void()> &refresh)
{
    // Each count is announced on its own: the pages left to read may stay the same while both others move.
    QObject::connect(&ocr, &PdfOCRModel::totalPagesChanged, view, refresh);
    QObject::connect(&ocr, &PdfOCRModel::pagesWithTextChanged, view, refresh);
    QObject::connect(&ocr, &PdfOCRModel::pagesToOCRChanged, view, refresh);
}

QWidget *languageGroup(PdfOCRModel &ocr, QWidget *parent)
{
    return new StripGroup(QStringLiteral("Language"), [&ocr](QWidget *p) -> QWidget * {
        auto *menu = new StripMenu(QString(), [&ocr](QMenu &m) {
            auto *group = new QActionGroup(&m);
            for (const OCRLanguageCatalog::Option &option : OCRLanguageCatalog::options()) {
                // The code is copied into the handler because `option` is only a loop reference,
                // while the action can fire long after the loop has ended.
                QAction *action = m.addAction(option.name, [&ocr, code = option.code] {
                    // The whole options value is read, changed in one field and written back, so a
                    // new language leaves the other OCR options as they were.
                    PdfOCROptions options = ocr.options();
                    options.language = code;
                    ocr.setOptions(options);
                });
                action->setCheckable(true);
                // The tick is found by comparing catalog names, the same lookup that gives the
                // closed menu its title, so both agree.
                action->setChecked(OCRLanguageCatalog::name(ocr.options().language) == option.name);
                group->addAction(action);
            }
        }, p);
        menu->setObjectName(QStringLiteral("pdfOcrStrip.language"));
        const auto refresh = [menu, &ocr] { menu->setTitle(OCRLanguageCatalog::name(ocr.options().language)); };
        QObject::connect(&ocr, &PdfOCRModel::optionsChanged, menu, refresh);
        // The signal reports later changes only, so the first title is set by hand.
        refresh();
        return menu;
    }, parent);
}

JobStrip::Spec spec(AppModel &app, PdfOCRModel &ocr)
{
    JobStrip::Spec spec;
    // The files are read when the job starts, not when the strip is built.
    spec.start = [&app, &ocr] { ocr.start(app.files()); };
    spec.leading = [&ocr](QWidget *parent) { return languageGroup(ocr, parent); };
    spec.result = [&app, &ocr](QWidget *parent) -> QWidget * {
        const FigureText first = PdfTexts::ocrFigure(ocr.totalPages(), ocr.pagesToOCR());
        auto *figure = new StripFigure(QStringLiteral("Result"), first.value, first.caption, parent);
        figure->setObjectName(QStringLiteral("pdfOcrStrip.figure"));
        const auto refresh = [figure, &ocr] {
            const FigureText now = PdfTexts::ocrFigure(ocr.totalPages(), ocr.pagesToOCR());
            figure->setValue(now.value, now.caption);
        };
        // The figure is the receiver of these connections, so they end with it and `refresh`
        // cannot run on a deleted figure.
        VideoParts::follow(figure, app, ocr, refresh);
        followCounts(figure, ocr, refresh);
        return figure;
    };
    spec.options = [&app, &ocr](QWidget *parent) -> QWidget * { return new OcrPdfInspector(app, ocr, parent); };
    return spec;
}

ToolJobStrip::Main mainOf(const AppModel &app, const PdfOCRModel &ocr)
{
    return {PdfTexts::pdfTitle(app.files(), QStringLiteral("Make searchable")), true, PdfTexts::ocrDetail(ocr.pagesToOCR())};
}

} // namespace

PdfOcrStrip::PdfOcrStrip(StripContext &context, AppModel &app, PdfOCRModel &ocr, QWidget *parent)
    : ToolJobStrip(context, app, ocr, spec(app, ocr), [&app, &ocr] { return mainOf(app, ocr); }, parent)
{
    setObjectName(QStringLiteral("pdfOcrStrip"));
    // The working detail depends on the pages left to read, so a changed count has to be pushed to
    // the strip here.
    followCounts(this, ocr, [this, &app, &ocr] {
        const Main now = mainOf(app, ocr);
        jobStrip()->setMain(now.title, now.isEnabled);
        jobStrip()->setWorkingDetail(now.workingDetail);
    });
}
