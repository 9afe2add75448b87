#pragma once

#include <QWidget>

class AppModel;
class OptionRadioList;
class PdfCompressModel;

namespace pv {
class Label;
}

/// The compress tool's options panel. "Compress": the level as radio rows, high to low. Then the note on the
/// resolution images get at that level and, while some listed PDFs have form fields, the warning that they
/// are kept as they are. Every control writes the model at once; the panel follows the model. GUI thread;
/// the models outlive it.
class CompressPdfInspector final : public QWidget {
    Q_OBJECT

public:
    CompressPdfInspector(AppModel &app, PdfCompressModel &compress, QWidget *parent = nullptr);

private:
    void refresh();

    PdfCompressModel &m_compress;
    OptionRadioList *m_level;
    pv::Label *m_note;
    pv::Label *m_warning;
};
