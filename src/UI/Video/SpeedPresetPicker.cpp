/*
 * Lists the speed presets as radio rows and turns a picked row's id back into a preset for the
 * chosen signal.
 */
#include "UI/Video/SpeedPresetPicker.h"

SpeedPresetPicker::SpeedPresetPicker(SpeedPreset selection, QWidget *parent)
    : RadioRowList(pv::choices(SpeedPresets::allCases(), SpeedPresets::toString, SpeedPresets::title,
                               SpeedPresets::subtitle),
                   parent, QStringLiteral("speedPresetPicker"))
{
    setPreset(selection);
    connect(this, &RadioRowList::picked, this, [this](const QString &id) {
        // An id that matches no preset is reported as double_.
        Q_EMIT chosen(SpeedPresets::fromString(id).value_or(SpeedPreset::double_));
    });
}

void SpeedPresetPicker::setPreset(SpeedPreset preset) { setSelection(SpeedPresets::toString(preset)); }
