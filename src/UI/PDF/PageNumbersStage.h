#pragma once

#include "UI/Video/JobToolStage.h"

class PageNumbersModel;

/// The page numbers tool's main area: the job stage over its runner. GUI thread.
class PageNumbersStage final : public JobToolStage {
    Q_OBJECT

public:
    PageNumbersStage(const ToolStageInputs &inputs, PageNumbersModel &pageNumbers, QWidget *parent = nullptr);
};
