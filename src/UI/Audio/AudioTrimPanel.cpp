/*
 * Builds the trim options form and keeps it in step with the model. A handler here only writes a
 * choice to the model; the selections, the captions and the visibility of the MP3 section are set
 * by refresh(), which runs on the model's signals and through VideoParts::follow. The pickers
 * start without a selection and the captions without text, so they depend on a refresh() to show
 * anything.
 */
#include "UI/Audio/AudioTrimPanel.h"

#include "UI/Audio/Mp3QualitySection.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/AudioTrimModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Segmented.h"

#include <QVBoxLayout>

AudioTrimInspector::AudioTrimInspector(AppModel &app, AudioTrimModel &trim, QWidget *parent)
    : QWidget(parent), m_trim(trim)
{
    setObjectName(QStringLiteral("audioTrimInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("audioTrimInspector.form"), this);
    layout->addWidget(form);

    QVBoxLayout *mode = form->addSection(QStringLiteral("Keep or remove"))->addRow();
    // The ids come from toString, so the id in `selected` can be read back with fromString and
    // refresh() can select by the same string.
    m_mode = new pv::Segmented(pv::choices(TrimModes::all(), TrimModes::toString, TrimModes::title,
                                           [](TrimMode) { return QString(); }),
                               {}, pv::Segmented::formLook(), mode->parentWidget());
    m_mode->setObjectName(QStringLiteral("audioTrimInspector.mode"));
    m_mode->setAccessibleName(QStringLiteral("Mode"));
    mode->addWidget(m_mode);
    m_modeCaption = pv::formNote({}, QStringLiteral("audioTrimInspector.modeCaption"), mode->parentWidget());
    mode->addWidget(m_modeCaption);

    QVBoxLayout *format = form->addSection(QStringLiteral("Export"))->addRow();
    m_format = new pv::Segmented(pv::choices(AudioTrimFormats::all(), AudioTrimFormats::toString,
                                             AudioTrimFormats::title, [](AudioTrimFormat) { return QString(); }),
                                 {}, pv::Segmented::formLook(), format->parentWidget());
    m_format->setObjectName(QStringLiteral("audioTrimInspector.format"));
    m_format->setAccessibleName(QStringLiteral("Format"));
    format->addWidget(m_format);
    m_formatCaption = pv::formNote({}, QStringLiteral("audioTrimInspector.formatCaption"), format->parentWidget());
    format->addWidget(m_formatCaption);

    // The section object is not a widget: its widgets sit in the form, while the object itself
    // belongs to m_mp3.
    m_mp3 = std::make_unique<Mp3QualitySection>(form, QStringLiteral("audioTrimInspector"),
                                                [this](Mp3Preset preset) { m_trim.setMp3Preset(preset); });

    connect(m_mode, &pv::Segmented::selected, this, [this](const QString &id) {
        // Takes a copy of all the options and changes the mode alone, so the other options keep
        // their values when the copy is written back.
        TrimOptions options = m_trim.options();
        options.mode = TrimModes::fromString(id).value_or(TrimMode::keep);
        m_trim.setOptions(options);
    });
    connect(m_format, &pv::Segmented::selected, this, [this](const QString &id) {
        m_trim.setFormat(AudioTrimFormats::fromString(id).value_or(AudioTrimFormat::m4a));
    });
    // The format and the MP3 preset are not part of TrimOptions and have signals of their own, so
    // they are connected one by one.
    connect(&trim, &AudioTrimModel::formatChanged, this, &AudioTrimInspector::refresh);
    connect(&trim, &AudioTrimModel::mp3PresetChanged, this, &AudioTrimInspector::refresh);
    VideoParts::follow(this, app, trim, [this] { refresh(); });
}

// Defined here because the unique_ptr needs the complete Mp3QualitySection to delete it, and the
// header only declares that class.
AudioTrimInspector::~AudioTrimInspector() = default;

void AudioTrimInspector::refresh()
{
    const TrimMode mode = m_trim.options().mode;
    m_mode->setSelection(TrimModes::toString(mode));
    pv::setFormText(m_modeCaption, TrimModes::caption(mode));
    const AudioTrimFormat format = m_trim.format();
    m_format->setSelection(AudioTrimFormats::toString(format));
    pv::setFormText(m_formatCaption, AudioTrimFormats::caption(format));
    // The preset is passed on even when the format hides the section, so the combo box is already
    // right when the section appears.
    m_mp3->show(m_trim.mp3Preset(), AudioTrimFormats::usesMp3Preset(format));
}
