/*
 * Builds the form for choosing an output format and MP3 quality, and keeps it in step with the
 * convert model. A choice goes to the model first; the model's change signal then brings it back
 * through refresh(), which sets the controls. The panel therefore stores no options of its own,
 * and changes made elsewhere, such as on the strip's tiles, show up here too.
 */
#include "UI/Audio/AudioConvertPanel.h"

#include "UI/Audio/Mp3QualitySection.h"
#include "UI/Video/VideoParts.h"

#include "App/ToolModels/AudioConvertModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Segmented.h"

#include <QVBoxLayout>

AudioConvertInspector::AudioConvertInspector(AudioConvertModel &convert, QWidget *parent)
    : QWidget(parent), m_convert(convert)
{
    setObjectName(QStringLiteral("audioConvertInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("audioConvertInspector.form"), this);
    layout->addWidget(form);

    QVBoxLayout *format = form->addSection(QStringLiteral("Format"))->addRow();
    m_format = new pv::Segmented(pv::choices(AudioConvertFormats::all(), AudioConvertFormats::toString,
                                             AudioConvertFormats::title, [](AudioConvertFormat) { return QString(); }),
                                 {}, pv::Segmented::formLook(), format->parentWidget());
    m_format->setObjectName(QStringLiteral("audioConvertInspector.format"));
    m_format->setAccessibleName(QStringLiteral("Format"));
    format->addWidget(m_format);
    m_formatCaption = pv::formNote({}, QStringLiteral("audioConvertInspector.formatCaption"), format->parentWidget());
    format->addWidget(m_formatCaption);

    // Copies the whole option set and changes one field, so choosing a preset leaves the format as
    // it was. The section must exist before the first refresh(), which uses it.
    m_mp3 = std::make_unique<Mp3QualitySection>(form, QStringLiteral("audioConvertInspector"), [this](Mp3Preset preset) {
        AudioConvertOptions options = m_convert.options();
        options.mp3Preset = preset;
        m_convert.setOptions(options);
    });

    connect(m_format, &pv::Segmented::selected, this, [this](const QString &id) {
        AudioConvertOptions options = m_convert.options();
        // An id that names no format falls back to M4A.
        options.format = AudioConvertFormats::fromString(id).value_or(AudioConvertFormat::m4a);
        m_convert.setOptions(options);
    });
    connect(&convert, &BatchToolModel::optionsChanged, this, &AudioConvertInspector::refresh);
    // The signal reports later changes, so the starting values have to be filled in by hand.
    refresh();
}

// Defined here, where Mp3QualitySection is a complete type; the header just declares it, and
// unique_ptr needs the full type to delete it.
AudioConvertInspector::~AudioConvertInspector() = default;

void AudioConvertInspector::refresh()
{
    const AudioConvertOptions &options = m_convert.options();
    m_format->setSelection(AudioConvertFormats::toString(options.format));
    pv::setFormText(m_formatCaption, AudioConvertFormats::caption(options.format));
    m_mp3->show(options.mp3Preset, AudioConvertFormats::usesMp3Preset(options.format));
}
