#pragma once

#include <QWidget>

class AppModel;
class ExtractFramesModel;
class LabeledSlider;
class RadioRowList;

namespace pv {
class Label;
class Segmented;
} // namespace pv

/// The extract-frames tool's options panel. "Frames": every few seconds or a set number (radio rows), the
/// interval slider (0.5 s to 30 s in halves) or the count slider (1 to 100), and the frame-count note for
/// the first video of known length. "Format": PNG or JPEG, the JPEG quality slider while JPEG is chosen, and
/// the format's caption. Hidden settings keep their values. Every control writes the model at once; the panel
/// follows the model and the files. GUI thread; the models outlive it.
class ExtractFramesInspector final : public QWidget {
    Q_OBJECT

public:
    ExtractFramesInspector(AppModel &app, ExtractFramesModel &frames, QWidget *parent = nullptr);

private:
    void refresh();

    AppModel &m_app;
    ExtractFramesModel &m_frames;
    RadioRowList *m_selection;
    LabeledSlider *m_count;
    LabeledSlider *m_interval;
    pv::Label *m_note;
    pv::Segmented *m_format;
    LabeledSlider *m_quality;
    pv::Label *m_caption;
};
