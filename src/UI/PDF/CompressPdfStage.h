#pragma once

#include "UI/Video/JobToolStage.h"

class AppModel;
class PdfCompressModel;

/// The compress tool's main area: the job stage over its runner, each file's expected size from the chosen
/// level, and the count of PDFs with form fields kept up to date with the list. GUI thread.
class CompressPdfStage final : public JobToolStage {
    Q_OBJECT

public:
    CompressPdfStage(const ToolStageInputs &inputs, AppModel &app, PdfCompressModel &compress, QWidget *parent = nullptr);
};
