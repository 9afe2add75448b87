#pragma once

#include "UI/AI/TextResultStage.h"

class MeetingNotesModel;

/// The main area of the meeting-notes tool: its source beside the text it makes, which the user edits before the strip
/// saves it. GUI thread.
class MeetingNotesStage final : public TextResultStage {
    Q_OBJECT

public:
    MeetingNotesStage(const ToolStageInputs &inputs, AppServices &services, MeetingNotesModel &notes,
                      QWidget *parent = nullptr);
};
