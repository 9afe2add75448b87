#pragma once

#include <QWidget>

class AppModel;
class PdfOCRModel;
class QComboBox;

namespace pv {
class FormSection;
class Label;
} // namespace pv

/// The make-searchable tool's options panel. "Language": the recognition language (a pop-up list of the
/// installed languages, "Automatic" first) and how to use it. Once the listed PDFs are counted: the note on
/// the pages that already have text and, while some hold form fields, the warning that those are lost.
/// Every control writes the model at once; the panel follows the model. GUI thread; the models outlive it.
class OcrPdfInspector final : public QWidget {
    Q_OBJECT

public:
    OcrPdfInspector(AppModel &app, PdfOCRModel &ocr, QWidget *parent = nullptr);

private:
    void refresh();

    PdfOCRModel &m_ocr;
    QComboBox *m_language;
    pv::FormSection *m_pages;
    pv::Label *m_note;
    pv::Label *m_warning;
};
