#pragma once

#include "UI/Video/JobToolStage.h"

class AppModel;
class PdfOCRModel;

/// The make-searchable tool's main area: the job stage, and the page and text counts of the listed PDFs kept
/// up to date with the list. GUI thread.
class OcrPdfStage final : public JobToolStage {
    Q_OBJECT

public:
    OcrPdfStage(const ToolStageInputs &inputs, AppModel &app, PdfOCRModel &ocr, QWidget *parent = nullptr);
};
