#pragma once

#include "Tools/Images/ImageFormat.h"

#include <QList>
#include <QWidget>

class AppModel;
class ImageCompressModel;
class LabeledSlider;

namespace pv {
class Label;
class Segmented;
class Switch;
} // namespace pv

/// The image compress tool's options panel. "Target size": the "Aim for" slider (50 KB to 5 MB in steps of
/// 10 KB). Then the lossy formats this computer writes (`formats`), the chosen format's caption, and "Remove
/// location data". A stored format that is not offered selects no segment; its caption still shows. Every
/// control writes the model at once. GUI thread; the models outlive it.
class CompressImageInspector final : public QWidget {
    Q_OBJECT

public:
    /// `writable` is what this computer can write (`ImageFormats::writable`); PNG is never offered here.
    CompressImageInspector(AppModel &app, ImageCompressModel &compress, const QList<ImageFormat> &writable,
                           QWidget *parent = nullptr);

    /// The lossy formats of `writable`, in its order.
    static QList<ImageFormat> formats(const QList<ImageFormat> &writable);

private:
    void refresh();

    ImageCompressModel &m_compress;
    LabeledSlider *m_target;
    pv::Segmented *m_format;
    pv::Label *m_caption;
    pv::Switch *m_stripGPS;
};
