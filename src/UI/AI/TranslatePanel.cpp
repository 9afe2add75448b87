/*
 * Builds the form that picks the target language and the format for saved text, and ties both
 * controls to the model's options. Each handler copies the options, replaces one field and writes
 * them back, so the other choice is kept. The model's optionsChanged brings control to refresh(),
 * which selects what the model holds, whoever changed it.
 */
#include "UI/AI/TranslatePanel.h"

#include "UI/Components/OptionRadioList.h"
#include "UI/Video/VideoParts.h"

#include "App/AI/TranslateModel.h"
#include "DesignSystem/Kit/Choice.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"

#include <QComboBox>
#include <QVBoxLayout>

TranslateInspector::TranslateInspector(TranslateModel &translate, QWidget *parent)
    : QWidget(parent), m_translate(translate)
{
    setObjectName(QStringLiteral("translateInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("translateInspector.form"), this);
    layout->addWidget(form);

    QVBoxLayout *language = form->addSection(QStringLiteral("Translate to"))->addRow();
    m_language = new QComboBox(language->parentWidget());
    m_language->setObjectName(QStringLiteral("translateInspector.language"));
    m_language->setAccessibleName(QStringLiteral("Language"));
    // Rows follow allCases(), and both the handler and refresh() convert between row and language
    // by position. Sorting or filtering the menu alone would make it pick the wrong language.
    for (const TranslateLanguage target : TranslateLanguages::allCases())
        m_language->addItem(TranslateLanguages::displayName(target), TranslateLanguages::code(target));
    language->addWidget(m_language);
    language->addWidget(pv::formNote(QStringLiteral("The language in each document is detected for you."),
                                     QStringLiteral("translateInspector.languageNote"), language->parentWidget()));

    QVBoxLayout *format = form->addSection(QStringLiteral("Save text as"))->addRow();
    m_format = new OptionRadioList(pv::choices(TranslateOutputFormats::allCases(), TranslateOutputFormats::toString,
                                               TranslateOutputFormats::title, TranslateOutputFormats::subtitle),
                                   format->parentWidget());
    m_format->setObjectName(QStringLiteral("translateInspector.format"));
    format->addWidget(m_format);
    format->addWidget(pv::formNote(QStringLiteral("Only the text is translated into a new file — fonts, images and layout "
                                                  "aren't kept. Subtitles (SRT, VTT) keep their own format and timings."),
                                   QStringLiteral("translateInspector.formatNote"), format->parentWidget()));

    connect(m_language, &QComboBox::activated, this, [this](int index) {
        TranslateOptions options = m_translate.options();
        // The row number is the index in allCases(): choosing the third row sends index 2 and
        // takes the third language.
        options.target = TranslateLanguages::allCases().at(index);
        m_translate.setOptions(options);
    });
    connect(m_format, &OptionRadioList::selectionChanged, this, [this](const QString &id) {
        TranslateOptions options = m_translate.options();
        // The list reports a string id; one that names no format falls back to docx, so the
        // options always hold a valid format.
        options.textOutput = TranslateOutputFormats::fromString(id).value_or(TranslateOutputFormat::docx);
        m_translate.setOptions(options);
    });
    connect(&m_translate, &TranslateModel::optionsChanged, this, &TranslateInspector::refresh);
    // Shows the model's current options at once, as no signal has arrived yet when the panel
    // opens.
    refresh();
}

void TranslateInspector::refresh()
{
    // indexOf gives -1 for a language outside allCases(), which leaves the menu without a choice.
    // The cast is there because Qt 6 lists index with qsizetype while the menu takes an int.
    m_language->setCurrentIndex(int(TranslateLanguages::allCases().indexOf(m_translate.options().target)));
    m_format->setSelection(TranslateOutputFormats::toString(m_translate.options().textOutput));
}
