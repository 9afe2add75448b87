#pragma once

#include <QWidget>

class CompressModel;
class LabeledSlider;
class QComboBox;

namespace pv {
class FormSection;
class Label;
class Segmented;
} // namespace pv

/// The compress strips' options panel, 360 px high: "Custom" (what a custom compression aims for, a size in
/// whole megabytes or a share of the source's quality), usable only while Custom is the destination; and
/// "Format" (H.264 or HEVC, with its caption). Every control writes the model at once; the panel follows it.
/// GUI thread; the model outlives it.
class CompressOptionsPanel final : public QWidget {
    Q_OBJECT

public:
    static constexpr int panelHeight = 360;

    explicit CompressOptionsPanel(CompressModel &compress, QWidget *parent = nullptr);

private:
    void refresh();

    CompressModel &m_compress;
    pv::FormSection *m_custom;
    pv::Segmented *m_aim;
    LabeledSlider *m_quality;
    LabeledSlider *m_size;
    QComboBox *m_codec;
    pv::Label *m_codecNote;
};
