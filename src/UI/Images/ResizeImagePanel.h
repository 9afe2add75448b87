#pragma once

#include <QWidget>

class AppModel;
class ImageResizeModel;
class LabeledSlider;
class QComboBox;

namespace pv {
class Label;
class Segmented;
class Switch;
} // namespace pv

/// The image resize tool's options panel. "Resize to": the method, then the longest-side menu (the six sizes,
/// plus the chosen side while it is none of them) or the Scale slider (10 % to 100 % in fives), and the note
/// with the size the first photo gets. Then "Don't enlarge", the Quality slider and what quality applies to.
/// Every control writes the model at once. GUI thread; the models outlive it.
class ResizeImageInspector final : public QWidget {
    Q_OBJECT

public:
    ResizeImageInspector(AppModel &app, ImageResizeModel &resize, QWidget *parent = nullptr);

private:
    void refresh();

    AppModel &m_app;
    ImageResizeModel &m_resize;
    pv::Segmented *m_mode;
    QWidget *m_sideRow;
    QComboBox *m_side;
    LabeledSlider *m_scale;
    pv::Label *m_note;
    pv::Switch *m_dontEnlarge;
    LabeledSlider *m_quality;
};
