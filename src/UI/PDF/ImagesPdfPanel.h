#pragma once

#include <QWidget>

class AppModel;
class ImagesPdfModel;
class OptionRadioList;

namespace pv {
class FormSection;
class Label;
class Segmented;
} // namespace pv

/// The images-and-PDF tool's options panel, whose sections follow the list: a hint while it is empty; the
/// page size and its caption when images become a PDF; the image format and the resolution when PDFs become
/// images. Every control writes the model at once; settings of the other direction keep their values.
/// GUI thread; the models outlive it.
class ImagesPdfInspector final : public QWidget {
    Q_OBJECT

public:
    ImagesPdfInspector(AppModel &app, ImagesPdfModel &imagesPdf, QWidget *parent = nullptr);

private:
    void refresh();

    AppModel &m_app;
    ImagesPdfModel &m_imagesPdf;
    pv::FormSection *m_hint;
    pv::FormSection *m_sizeSection;
    pv::Segmented *m_size;
    pv::Label *m_caption;
    pv::FormSection *m_formatSection;
    pv::Segmented *m_format;
    pv::FormSection *m_resolutionSection;
    OptionRadioList *m_resolution;
};
