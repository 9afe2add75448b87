/*
 * Fits the shared text-result stage to meeting recordings by supplying the model, the wording and
 * a title.
 */
#include "UI/AI/MeetingNotesStage.h"

#include "App/AI/MeetingNotesModel.h"

// The braced strings go by position, so two swapped ones would still compile and show in the wrong
// place.
MeetingNotesStage::MeetingNotesStage(const ToolStageInputs &inputs, AppServices &services, MeetingNotesModel &notes,
                                     QWidget *parent)
    : TextResultStage(inputs, services, notes,
                      {QStringLiteral("Drop a meeting recording to take notes"),
                       QStringLiteral("Audio · video"), QStringLiteral("note.text"),
                       QStringLiteral("Working on your computer…"), QStringLiteral("Your notes appear here"),
                       QStringLiteral("A summary, the decisions and who does what — written on your computer.")},
                      QStringLiteral("Meeting notes"), parent)
{
    setObjectName(QStringLiteral("meetingNotesStage"));
}
