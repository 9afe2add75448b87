#pragma once

#include "Tools/Language/LanguageStatus.h"
#include "Tools/Speech/TranscribedWord.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class CancelToken;
struct FileItem;
class Transcriber;

/// The text of one input file for the language tools: a document's text, or a recording's transcript.
namespace SourceText {

struct Extracted {
    QString text;                 ///< the document's segments joined by blank lines, or the words joined by spaces
    QList<TranscribedWord> words; ///< a recording's words with their times, in order; empty for documents

    friend bool operator==(const Extracted &, const Extracted &) = default;
};

using TranscriberMaker = std::function<std::unique_ptr<Transcriber>()>;

/// Reads `file` on the calling worker thread, reporting "Reading <name>…" for a document or PDF and
/// "Transcribing <name>…" (with "Getting the transcriber ready…" while the engine prepares) for a recording.
/// Recordings are transcribed with the automatic language by a transcriber from `makeTranscriber` (by default
/// the active engine of `TranscriberFactory`). Throws ToolError for an image, a document that cannot be read
/// (`DocumentTranslator::parse`'s errors, unchanged) and a recording without speech; the transcriber's errors
/// and Cancelled pass through unchanged.
Extracted extract(const FileItem &file, const CancelToken &cancel, const LanguageStatusHandler &onStatus,
                  const TranscriberMaker &makeTranscriber = {});

} // namespace SourceText
