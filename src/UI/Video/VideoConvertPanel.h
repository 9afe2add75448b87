#pragma once

#include <QWidget>

class ConvertVideoModel;
class OptionRadioList;

namespace pv {
class FormSection;
class Label;
class Segmented;
class Switch;
} // namespace pv

/// The convert tool's options panel. "Format": the four codecs (choosing ProRes also switches to MOV);
/// "Container": MP4 or MOV, fixed on MOV with a note for ProRes; "Quality" for H.264 and HEVC; "Audio": keep
/// it or not; "HDR" for the codecs that carry it. Hidden sections keep their values. Every control writes the
/// model at once; the panel follows it. GUI thread; the model outlives it.
class VideoConvertInspector final : public QWidget {
    Q_OBJECT

public:
    explicit VideoConvertInspector(ConvertVideoModel &convert, QWidget *parent = nullptr);

private:
    void refresh();

    ConvertVideoModel &m_convert;
    OptionRadioList *m_codec;
    pv::Segmented *m_container;
    pv::Label *m_movNote;
    pv::FormSection *m_qualitySection;
    OptionRadioList *m_quality;
    pv::Switch *m_audio;
    pv::Label *m_audioNote;
    pv::FormSection *m_hdrSection;
    pv::Switch *m_hdr;
    pv::Label *m_hdrNote;
};
