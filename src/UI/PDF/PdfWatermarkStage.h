#pragma once

#include "UI/Video/JobToolStage.h"

class AppModel;
class PdfWatermarkModel;

/// The PDF watermark tool's main area: the photo watermark stage's design over PDFs — the watermark editor
/// over the first PDF's first page, the list of all PDFs under it from two, "pdf.password" and "pdf.compress"
/// after a run. GUI thread; the models and services outlive it.
class PdfWatermarkStage final : public JobToolStage {
    Q_OBJECT

public:
    PdfWatermarkStage(const ToolStageInputs &inputs, AppModel &app, PdfWatermarkModel &watermark, QWidget *parent = nullptr);
};
