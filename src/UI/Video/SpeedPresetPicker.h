#pragma once

#include "UI/Components/RadioRowList.h"

#include "Tools/Video/Speed/SpeedOptions.h"

/// The speed tool's choices as radio rows, 0.25× to 4× and Custom, each with its subtitle. A click on any
/// row, the chosen one included, emits `chosen(preset)`. GUI thread.
class SpeedPresetPicker final : public RadioRowList {
    Q_OBJECT

public:
    explicit SpeedPresetPicker(SpeedPreset selection, QWidget *parent = nullptr);

    void setPreset(SpeedPreset preset);

Q_SIGNALS:
    void chosen(SpeedPreset preset);
};
