#pragma once

#include "Tools/Images/ImageFormat.h"

#include <QList>
#include <QWidget>

class AppModel;
class ImageConvertModel;
class LabeledSlider;

namespace pv {
class Label;
class Segmented;
class Switch;
} // namespace pv

/// The image convert tool's options panel. "Format": the formats this computer writes and the chosen format's
/// caption. Then the free quality slider while a lossy format is chosen (the quality is kept while hidden),
/// and "Remove location data". Every control writes the model at once. GUI thread; the models outlive it.
class ConvertInspector final : public QWidget {
    Q_OBJECT

public:
    /// `formats` is `ImageFormats::writable` of this computer.
    ConvertInspector(AppModel &app, ImageConvertModel &convert, const QList<ImageFormat> &formats, QWidget *parent = nullptr);

private:
    void refresh();

    ImageConvertModel &m_convert;
    pv::Segmented *m_format;
    pv::Label *m_caption;
    LabeledSlider *m_quality;
    pv::Switch *m_stripGPS;
};
