#pragma once

#include "Tools/Language/LanguageStatus.h"
#include "Tools/Language/SummaryOptions.h"

#include <QString>

class CancelToken;
class LanguageModel;

/// Summaries of texts of any length with the language model, map-reduce style: a text of one chunk is
/// summarized in one request; a longer one section by section (standard length), the sections condensed again
/// while they are longer than one chunk (at most five passes), and a final request writes the summary in the
/// chosen length. A chunk holds at most 6000 characters, and fewer where the loaded model needs more tokens
/// for them than one request holds. Every request opens a new session. Blocks the calling worker thread.
namespace Summarizer {

/// The finished Markdown summary, trimmed. Throws ToolError "There's no text to summarize." for blank text
/// (before any status), the mapped IntelligenceError of a failed request (nothing is retried, no partial
/// summary), and Cancelled when `cancel` fires before a section, condensing or final request or during one.
QString summarize(LanguageModel &model, const QString &text, SummaryLength length, const CancelToken &cancel,
                  const LanguageStatusHandler &onStatus = {});

} // namespace Summarizer
