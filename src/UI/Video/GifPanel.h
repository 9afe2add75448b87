#pragma once

#include <QWidget>

class GifModel;
class LabeledSlider;
class QWidget;

namespace pv {
class Switch;
}

/// The GIF tool's options panel: "Size & speed" with the preset rows and, for Custom, the width and frame-rate
/// sliders; then "Fit under a size" with its target slider and note while on. Every control writes the
/// model at once and follows it. GUI thread; the model outlives the panel.
class GifInspector final : public QWidget {
    Q_OBJECT

public:
    explicit GifInspector(GifModel &gif, QWidget *parent = nullptr);

private:
    void refresh();

    GifModel &m_gif;
    class GifPresetPicker *m_presets;
    QWidget *m_custom;
    LabeledSlider *m_width;
    LabeledSlider *m_fps;
    pv::Switch *m_fit;
    QWidget *m_target;
    LabeledSlider *m_targetMB;
};
