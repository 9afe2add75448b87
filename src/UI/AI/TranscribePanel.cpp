/*
 * Builds the options form that picks the spoken language and the transcript format, and keeps both
 * controls in step with the model's options. A choice travels one way round: the control's signal
 * copies the current options, changes one field and calls setOptions. The model's optionsChanged
 * then leads to refresh(), which sets both controls from what the model now holds. The model is
 * therefore the single source of what is shown, including when something else changes the options.
 */
#include "UI/AI/TranscribePanel.h"

#include "UI/Video/VideoParts.h"

#include "App/AI/TranscribeModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"

#include <QComboBox>
#include <QVBoxLayout>

// The rows' ids are the strings of TranscribeFormats::toString, so a picked id is turned back into
// a format with fromString.
FormatRadioPicker::FormatRadioPicker(TranscribeFormat selection, QWidget *parent)
    : RadioRowList(pv::choices(TranscribeFormats::allCases(), TranscribeFormats::toString, TranscribeFormats::title,
                               TranscribeFormats::subtitle),
                   parent, QStringLiteral("formatRadioPicker"))
{
    setObjectName(QStringLiteral("formatRadioPicker"));
    setSelection(TranscribeFormats::toString(selection));
    connect(this, &RadioRowList::picked, this, [this](const QString &id) {
        const std::optional<TranscribeFormat> format = TranscribeFormats::fromString(id);
        // Picking the row that is already selected emits nothing, nor does an id that names no
        // format. The comparison needs `picked` to arrive while selection() still holds the old
        // row.
        if (format && id != this->selection())
            Q_EMIT chosen(*format);
    });
}

void FormatRadioPicker::setFormat(TranscribeFormat format)
{
    setSelection(TranscribeFormats::toString(format));
}

TranscribeInspector::TranscribeInspector(AppModel &, TranscribeModel &transcribe, QWidget *parent)
    : QWidget(parent), m_transcribe(transcribe)
{
    setObjectName(QStringLiteral("transcribeInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("transcribeInspector.form"), this);
    layout->addWidget(form);

    QVBoxLayout *languageRow = form->addSection(QStringLiteral("Language"))->addRow();
    // The title over the menu: the panel is too narrow for both on one line with the longest language.
    languageRow->addWidget(pv::formText(QStringLiteral("Spoken language"), pv::TypeToken::body,
                                        QStringLiteral("transcribeInspector.languageTitle"), languageRow->parentWidget()));
    m_language = new QComboBox(languageRow->parentWidget());
    m_language->setObjectName(QStringLiteral("transcribeInspector.language"));
    m_language->setAccessibleName(QStringLiteral("Spoken language"));
    // Rows go in the order of common(), so row n is entry n; the handler below relies on it to
    // turn an index back into a language.
    for (const TranscriptionLanguage &language : TranscriptionLanguage::common())
        m_language->addItem(language.label, language.id);
    languageRow->addWidget(m_language);
    languageRow->addWidget(pv::formNote(QStringLiteral("Auto-detect follows your computer's language. Pick one if "
                                                       "the recording is in another language."),
                                        QStringLiteral("transcribeInspector.note"), languageRow->parentWidget()));

    QVBoxLayout *formatRow = form->addSection(QStringLiteral("Save as"))->addRow();
    m_format = new FormatRadioPicker(transcribe.options().format, formatRow->parentWidget());
    formatRow->addWidget(m_format);

    // Only the user's choice writes the options; showing them never does.
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= TranscriptionLanguage::common().size())
            return;
        // Works on a copy of the whole options, so that changing the language leaves the chosen
        // format as it is.
        TranscribeOptions options = m_transcribe.options();
        options.language = TranscriptionLanguage::common().at(index);
        m_transcribe.setOptions(options);
    });
    connect(m_format, &FormatRadioPicker::chosen, this, [this](TranscribeFormat format) {
        TranscribeOptions options = m_transcribe.options();
        options.format = format;
        m_transcribe.setOptions(options);
    });
    // This does not loop for the menu: QComboBox emits activated for the user's choice, not for
    // setCurrentIndex.
    connect(&transcribe, &BatchToolModel::optionsChanged, this, &TranscribeInspector::refresh);
    refresh();
}

void TranscribeInspector::refresh()
{
    const TranscribeOptions &options = m_transcribe.options();
    // Looked up by id, not by position. For a language that isn't in the menu findData gives -1,
    // and the menu then shows no choice.
    m_language->setCurrentIndex(m_language->findData(options.language.id));
    m_format->setFormat(options.format);
}
