#pragma once

#include <QWidget>

#include <memory>

class AudioConvertModel;
class Mp3QualitySection;

namespace pv {
class Label;
class Segmented;
} // namespace pv

/// The audio convert tool's options panel: "Format" (M4A, MP3, WAV, AIFF, with the chosen one's caption) and,
/// while MP3 is chosen, "MP3 quality". Every control writes the model at once; the panel follows it. GUI thread;
/// the model outlives it.
class AudioConvertInspector final : public QWidget {
    Q_OBJECT

public:
    explicit AudioConvertInspector(AudioConvertModel &convert, QWidget *parent = nullptr);
    ~AudioConvertInspector() override;

private:
    void refresh();

    AudioConvertModel &m_convert;
    pv::Segmented *m_format;
    pv::Label *m_formatCaption;
    std::unique_ptr<Mp3QualitySection> m_mp3;
};
