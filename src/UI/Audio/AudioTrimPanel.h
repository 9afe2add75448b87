#pragma once

#include <QWidget>

#include <memory>

class AppModel;
class AudioTrimModel;
class Mp3QualitySection;

namespace pv {
class Label;
class Segmented;
} // namespace pv

/// The audio trim tool's options panel: "Keep or remove" (the mode, with its caption), "Export" (M4A or MP3,
/// with its caption) and, while MP3 is chosen, "MP3 quality". Every control writes the model at once; the panel
/// follows it. GUI thread; the models outlive it.
class AudioTrimInspector final : public QWidget {
    Q_OBJECT

public:
    AudioTrimInspector(AppModel &app, AudioTrimModel &trim, QWidget *parent = nullptr);
    ~AudioTrimInspector() override;

private:
    void refresh();

    AudioTrimModel &m_trim;
    pv::Segmented *m_mode;
    pv::Label *m_modeCaption;
    pv::Segmented *m_format;
    pv::Label *m_formatCaption;
    std::unique_ptr<Mp3QualitySection> m_mp3;
};
