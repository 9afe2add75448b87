#pragma once

#include "UI/AI/TextResultStage.h"

class SummarizeModel;

/// The main area of the summarize tool: its source beside the text it makes, which the user edits before the strip
/// saves it. GUI thread.
class SummarizeStage final : public TextResultStage {
    Q_OBJECT

public:
    SummarizeStage(const ToolStageInputs &inputs, AppServices &services, SummarizeModel &summarize,
                   QWidget *parent = nullptr);
};
