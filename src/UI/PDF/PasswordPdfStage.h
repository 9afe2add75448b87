#pragma once

#include "UI/Video/JobToolStage.h"

class PdfPasswordModel;

/// The password tool's main area: the job stage, working as "Locking" or "Unlocking" after the mode. GUI thread.
class PasswordPdfStage final : public JobToolStage {
    Q_OBJECT

public:
    PasswordPdfStage(const ToolStageInputs &inputs, PdfPasswordModel &password, QWidget *parent = nullptr);
};
