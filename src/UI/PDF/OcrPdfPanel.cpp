/*
 * Ties a language list and two notes to the OCR model in both directions. The constructor builds
 * the widgets once; a pick by the user is written to the model's options, and refresh reads the
 * model back into the widgets. Besides the follow callback, the three count signals also lead to
 * refresh, because the notes depend on the counts and not just on the options.
 */
#include "UI/PDF/OcrPdfPanel.h"

#include "UI/PDF/PdfTexts.h"
#include "UI/Video/VideoParts.h"

#include "App/ToolModels/PdfOCRModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Tools/PDF/OCR/OCRLanguageCatalog.h"

#include <QComboBox>
#include <QVBoxLayout>

OcrPdfInspector::OcrPdfInspector(AppModel &app, PdfOCRModel &ocr, QWidget *parent) : QWidget(parent), m_ocr(ocr)
{
    setObjectName(QStringLiteral("ocrPdfInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("ocrPdfInspector.form"), this);
    layout->addWidget(form);

    QVBoxLayout *language = form->addSection(QStringLiteral("Language"))->addRow();
    m_language = new QComboBox(language->parentWidget());
    m_language->setObjectName(QStringLiteral("ocrPdfInspector.language"));
    m_language->setAccessibleName(QStringLiteral("Language"));
    // Items are added in catalog order without sorting, because the handler below and refresh both
    // use the row number as an index into the same catalog list.
    for (const OCRLanguageCatalog::Option &option : OCRLanguageCatalog::options())
        m_language->addItem(option.name, option.id());
    language->addWidget(m_language);
    language->addWidget(pv::formNote(QStringLiteral("Automatic detects the language on the page. Pick one if a scan comes out wrong."),
                                     QStringLiteral("ocrPdfInspector.hint"), language->parentWidget()));

    m_pages = form->addSection();
    QVBoxLayout *pages = m_pages->addRow();
    m_note = pv::formNote({}, QStringLiteral("ocrPdfInspector.note"), pages->parentWidget());
    pages->addWidget(m_note);
    m_warning = pv::formNote(QStringLiteral("Form fields can't be kept when a page is made searchable."),
                             QStringLiteral("ocrPdfInspector.warning"), pages->parentWidget());
    m_warning->setColor(Palette::warning);
    pages->addWidget(m_warning);

    // QComboBox emits activated for a user's pick but not for setCurrentIndex, so the selection
    // made by refresh does not write back to the model.
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        PdfOCROptions options = m_ocr.options();
        options.language = OCRLanguageCatalog::options().value(index).code;
        m_ocr.setOptions(options);
    });
    connect(&ocr, &PdfOCRModel::totalPagesChanged, this, &OcrPdfInspector::refresh);
    connect(&ocr, &PdfOCRModel::pagesWithTextChanged, this, &OcrPdfInspector::refresh);
    connect(&ocr, &PdfOCRModel::filesWithFormsChanged, this, &OcrPdfInspector::refresh);
    VideoParts::follow(this, app, ocr, [this] { refresh(); });
}

void OcrPdfInspector::refresh()
{
    // The stored code is turned into a name and matched by name against the catalog. When no entry
    // matches, the list keeps the selection it had.
    const QString name = OCRLanguageCatalog::name(m_ocr.options().language);
    const QList<OCRLanguageCatalog::Option> &options = OCRLanguageCatalog::options();
    for (qsizetype index = 0; index < options.size(); ++index) {
        if (options.at(index).name == name) {
            m_language->setCurrentIndex(int(index));
            break;
        }
    }
    const int total = m_ocr.totalPages();
    // With a total of 0 the section is hidden and its note is emptied. With 12 pages, 5 of them
    // with text, and no file with forms, the note is made from 12 and 5 and the warning stays
    // hidden.
    m_pages->setVisible(total > 0);
    pv::setFormText(m_note, total > 0 ? PdfTexts::pagesNote(total, m_ocr.pagesWithText()) : QString());
    m_warning->setVisible(m_ocr.filesWithForms() > 0);
}
