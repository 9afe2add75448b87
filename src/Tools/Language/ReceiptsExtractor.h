#pragma once

#include "Tools/Language/GeneratedReceipt.h"

#include <QString>

class CancelToken;
struct GenerationSchema;
class LanguageModel;

/// Fills a receipt's fields from its text with the language model, one new session per receipt.
namespace ReceiptsExtractor {

/// The structured answer's shape: the seven fields in order, each a string with its guide text.
const GenerationSchema &schema();

/// The fields of the receipt whose text is `text`: sent whole when one request of the loaded model holds it,
/// else its first lines, as many as it holds (the fields the rest would have given stay empty, for review).
/// Blocks the calling worker thread. Throws the mapped IntelligenceError of a failed request and Cancelled
/// when `cancel` fires.
GeneratedReceipt extract(LanguageModel &model, const QString &text, const CancelToken &cancel);

} // namespace ReceiptsExtractor
