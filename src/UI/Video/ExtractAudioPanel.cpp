/*
 * Builds the audio options form and keeps it in step with the model. A handler copies the model's
 * options, changes one field and passes the copy to setOptions; optionsChanged then runs refresh,
 * which writes the model's state back into the controls and captions. Data thus goes round in one
 * direction, from control to model to form, and a change made elsewhere reaches the form by the
 * same path.
 */
#include "UI/Video/ExtractAudioPanel.h"

#include "UI/Video/VideoParts.h"

#include "App/ToolModels/ExtractAudioModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Segmented.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

ExtractAudioInspector::ExtractAudioInspector(ExtractAudioModel &extract, QWidget *parent)
    : QWidget(parent), m_extract(extract)
{
    setObjectName(QStringLiteral("extractAudioInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("extractAudioInspector.form"), this);
    layout->addWidget(form);

    QVBoxLayout *format = form->addSection(QStringLiteral("Format"))->addRow();
    // The strings from toString serve as the segment ids, which the selected handler parses back
    // with fromString. The choices get empty subtitles because the caption label below describes
    // the chosen format.
    m_format = new pv::Segmented(pv::choices(ExtractAudioFormats::all(), ExtractAudioFormats::toString,
                                             ExtractAudioFormats::title, [](ExtractAudioFormat) { return QString(); }),
                                 {}, pv::Segmented::formLook(), format->parentWidget());
    m_format->setObjectName(QStringLiteral("extractAudioInspector.format"));
    m_format->setAccessibleName(QStringLiteral("Format"));
    format->addWidget(m_format);
    m_formatCaption = pv::formNote({}, QStringLiteral("extractAudioInspector.formatCaption"), format->parentWidget());
    format->addWidget(m_formatCaption);

    m_mp3 = form->addSection(QStringLiteral("MP3 quality"));
    m_mp3->setObjectName(QStringLiteral("extractAudioInspector.mp3"));
    QVBoxLayout *quality = m_mp3->addRow();
    m_quality = new QComboBox(quality->parentWidget());
    m_quality->setObjectName(QStringLiteral("extractAudioInspector.quality"));
    m_quality->setAccessibleName(QStringLiteral("Quality"));
    // Each item carries its preset's id as data, so the handler and refresh look presets up by id
    // and don't depend on their order in the menu.
    for (const Mp3Preset preset : Mp3Presets::all())
        m_quality->addItem(Mp3Presets::title(preset), Mp3Presets::toString(preset));
    quality->addWidget(m_quality);
    m_qualityCaption = pv::formNote({}, QStringLiteral("extractAudioInspector.qualityCaption"), quality->parentWidget());
    quality->addWidget(m_qualityCaption);

    // Starting from a full copy keeps the MP3 preset when only the format changes. An id that
    // doesn't parse falls back to M4A.
    connect(m_format, &pv::Segmented::selected, this, [this](const QString &id) {
        ExtractAudioOptions options = m_extract.options();
        options.format = ExtractAudioFormats::fromString(id).value_or(ExtractAudioFormat::m4a);
        m_extract.setOptions(options);
    });
    // activated is emitted for a user's pick only, not for setCurrentIndex, so refresh can't
    // trigger this write.
    connect(m_quality, &QComboBox::activated, this, [this](int index) {
        ExtractAudioOptions options = m_extract.options();
        options.mp3Preset = Mp3Presets::fromString(m_quality->itemData(index).toString()).value_or(Mp3Preset::vbrHigh);
        m_extract.setOptions(options);
    });
    connect(&extract, &BatchToolModel::optionsChanged, this, &ExtractAudioInspector::refresh);
    // Fills the captions, which are created empty. It has to come after every widget exists, since
    // refresh uses them all.
    refresh();
}

void ExtractAudioInspector::refresh()
{
    const ExtractAudioOptions &options = m_extract.options();
    m_format->setSelection(ExtractAudioFormats::toString(options.format));
    pv::setFormText(m_formatCaption, ExtractAudioFormats::caption(options.format));
    m_mp3->setVisible(ExtractAudioFormats::usesMp3Preset(options.format));
    // Silences the combo box's own signals until the function returns, so setting the index
    // announces no change.
    const QSignalBlocker blocker(m_quality);
    // findData gives -1 for an id not in the menu, which leaves the box with no current item.
    m_quality->setCurrentIndex(m_quality->findData(Mp3Presets::toString(options.mp3Preset)));
    pv::setFormText(m_qualityCaption, Mp3Presets::caption(options.mp3Preset));
}
