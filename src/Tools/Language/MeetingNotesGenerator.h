#pragma once

#include "Tools/Language/LanguageStatus.h"
#include "Tools/Language/MeetingNotes.h"

#include <QString>

class CancelToken;
class LanguageModel;

/// Structured meeting notes from a transcript (or any text) with the language model, rendered as Markdown in
/// a fixed layout. Blocks the calling worker thread.
namespace MeetingNotesGenerator {

/// The notes as Markdown. A transcript longer than 6000 characters, or than the loaded model's notes request
/// holds, is first condensed with the summarizer (detailed, then once more standard if still too long), reported as "Condensing the transcript…"; then
/// "Writing the notes…" and one structured request. Throws ToolError "Pellovane couldn't find any speech to take
/// notes from." for a blank transcript, the mapped IntelligenceError of a failed request, Cancelled.
QString generate(LanguageModel &model, const QString &transcript, const CancelToken &cancel,
                 const LanguageStatusHandler &onStatus = {});

/// The fixed Markdown rendering of `notes`: a title, then Summary, Decisions, Action items and Open
/// questions, an empty list written as "_None noted._". Pure.
QString markdown(const GeneratedMeetingNotes &notes);

} // namespace MeetingNotesGenerator
