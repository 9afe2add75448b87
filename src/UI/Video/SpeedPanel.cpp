/*
 * Connects the speed model with a preset list, a custom slider and a pitch note. Picks and slider
 * moves are written to the model; its optionsChanged signal then runs refresh(), which updates the
 * controls in one place. The constructor also calls refresh() itself, since the note starts empty
 * and the slider's visibility is not set before that.
 */
#include "UI/Video/SpeedPanel.h"

#include "UI/Components/LabeledSlider.h"
#include "UI/Video/SpeedPresetPicker.h"
#include "UI/Video/VideoParts.h"

#include "App/ToolModels/SpeedModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "Util/Format.h"

#include <QVBoxLayout>

SpeedInspector::SpeedInspector(SpeedModel &speed, QWidget *parent) : QWidget(parent), m_speed(speed)
{
    setObjectName(QStringLiteral("speedInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("speedInspector.form"), this);
    layout->addWidget(form);
    const SpeedOptions &options = speed.options();

    QVBoxLayout *row = form->addSection(QStringLiteral("Speed"))->addRow();
    m_presets = new SpeedPresetPicker(options.preset, row->parentWidget());
    row->addWidget(m_presets);
    // The range holds 75 steps of 0.05: (4.0 - 0.25) / 0.05.
    m_custom = new LabeledSlider({QStringLiteral("Speed"), Format::speed(options.speed()), options.customFactor, 0.25, 4.0,
                                  0.05, QStringLiteral("0.25×"), QStringLiteral("4×")},
                                 row->parentWidget());
    m_custom->setObjectName(QStringLiteral("speedInspector.custom"));
    row->addWidget(m_custom);
    m_pitch = pv::formNote({}, QStringLiteral("speedInspector.pitch"), row->parentWidget());
    row->addWidget(m_pitch);

    connect(m_presets, &SpeedPresetPicker::chosen, this, [this](SpeedPreset preset) {
        // Only the preset is replaced in the copy, so a custom factor such as 1.35 stays in the
        // options while another preset is chosen.
        SpeedOptions next = m_speed.options();
        next.preset = preset;
        m_speed.setOptions(next);
    });
    connect(m_custom, &LabeledSlider::edited, this, [this](double factor) {
        SpeedOptions next = m_speed.options();
        next.customFactor = factor;
        m_speed.setOptions(next);
    });
    connect(&speed, &BatchToolModel::optionsChanged, this, &SpeedInspector::refresh);
    refresh();
}

void SpeedInspector::refresh()
{
    const SpeedOptions &options = m_speed.options();
    m_presets->setPreset(options.preset);
    m_custom->setVisible(options.preset == SpeedPreset::custom);
    // The slider receives the custom factor even while hidden, so it is up to date when Custom is
    // chosen again.
    m_custom->setValue(options.customFactor);
    m_custom->setValueText(Format::speed(options.speed()));
    pv::setFormText(m_pitch, VideoTexts::pitchNote(options));
}
