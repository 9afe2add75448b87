#pragma once

#include <QWidget>

class ExtractAudioModel;
class QComboBox;

namespace pv {
class FormSection;
class Label;
class Segmented;
} // namespace pv

/// The extract-audio tool's options panel: "Format" (M4A, MP3, WAV with the chosen one's caption) and, while
/// MP3 is chosen, "MP3 quality" (a menu of the presets with the chosen one's caption). Leaving MP3 keeps the
/// preset. Every choice writes the model at once; the panel follows it. GUI thread; the model outlives it.
class ExtractAudioInspector final : public QWidget {
    Q_OBJECT

public:
    explicit ExtractAudioInspector(ExtractAudioModel &extract, QWidget *parent = nullptr);

private:
    void refresh();

    ExtractAudioModel &m_extract;
    pv::Segmented *m_format;
    pv::Label *m_formatCaption;
    pv::FormSection *m_mp3;
    QComboBox *m_quality;
    pv::Label *m_qualityCaption;
};
