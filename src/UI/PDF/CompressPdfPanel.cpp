/*
 * Builds the form for the compression level and the two notes under it, then mirrors the model. A
 * picked level goes into the model's options; refresh() reads the level and the files with forms
 * back and sets the row, the note and the warning.
 */
#include "UI/PDF/CompressPdfPanel.h"

#include "UI/Components/OptionRadioList.h"
#include "UI/PDF/PdfPickers.h"
#include "UI/PDF/PdfTexts.h"
#include "UI/Video/VideoParts.h"

#include "App/ToolModels/PdfCompressModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QVBoxLayout>

CompressPdfInspector::CompressPdfInspector(AppModel &app, PdfCompressModel &compress, QWidget *parent)
    : QWidget(parent), m_compress(compress)
{
    setObjectName(QStringLiteral("compressPdfInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("compressPdfInspector.form"), this);
    layout->addWidget(form);

    QVBoxLayout *level = form->addSection(QStringLiteral("Compress"))->addRow();
    m_level = PdfLevelPicker::make(level->parentWidget());
    level->addWidget(m_level);

    QVBoxLayout *notes = form->addSection()->addRow();
    m_note = pv::formNote({}, QStringLiteral("compressPdfInspector.note"), notes->parentWidget());
    notes->addWidget(m_note);
    m_warning = pv::formNote({}, QStringLiteral("compressPdfInspector.warning"), notes->parentWidget());
    m_warning->setColor(Palette::warning);
    notes->addWidget(m_warning);

    connect(m_level, &OptionRadioList::selectionChanged, this, [this](const QString &id) {
        // Changes the level in a copy of the options and leaves the other settings alone; an
        // unknown id becomes medium.
        PdfCompressOptions options = m_compress.options();
        options.level = PdfCompressLevels::fromString(id).value_or(PdfCompressLevel::medium);
        m_compress.setOptions(options);
    });
    // The files with forms are found by reading the PDFs on the model's pool, so the result can
    // arrive after the list has changed and without any change of options.
    connect(&compress, &PdfCompressModel::filesWithFormsChanged, this, &CompressPdfInspector::refresh);
    VideoParts::follow(this, app, compress, [this] { refresh(); });
}

void CompressPdfInspector::refresh()
{
    const PdfCompressLevel level = m_compress.options().level;
    m_level->setSelection(PdfCompressLevels::toString(level));
    pv::setFormText(m_note, PdfTexts::compressNote(level));
    // No value means there is nothing to warn about: the text is cleared and the label hidden, so
    // it takes no room in the layout.
    const std::optional<QString> warning = PdfTexts::formsWarning(m_compress.filesWithForms());
    pv::setFormText(m_warning, warning.value_or(QString()));
    m_warning->setVisible(warning.has_value());
}
