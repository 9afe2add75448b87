#pragma once

#include <QWidget>

class LabeledSlider;
class SpeedModel;
class SpeedPresetPicker;

namespace pv {
class Label;
}

/// The speed tool's options panel: "Speed" with the preset rows, the custom speed slider (0.25× to 4× in
/// steps of 0.05) while Custom is chosen, and the note on what happens to the pitch. Every control writes the
/// model at once; the panel follows it. GUI thread; the model outlives it.
class SpeedInspector final : public QWidget {
    Q_OBJECT

public:
    explicit SpeedInspector(SpeedModel &speed, QWidget *parent = nullptr);

private:
    void refresh();

    SpeedModel &m_speed;
    SpeedPresetPicker *m_presets;
    LabeledSlider *m_custom;
    pv::Label *m_pitch;
};
