#pragma once

#include "Platform/Language/LanguageModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// The requests a document's translation travels in, sized by the engine's own tokens: a Chinese text takes
/// far more tokens than an English one of the same length, so it goes in more, smaller batches. Pure apart
/// from what `measure` does; any thread.
namespace TranslationBatches {

/// One text of a batch: a whole segment, or a piece of a segment too long for one request.
struct Piece {
    qsizetype segment = 0; ///< the segment's index in the document
    QString text;

    friend bool operator==(const Piece &, const Piece &) = default;
};
using Batch = QList<Piece>;

/// How one request with these texts measures up against the engine's context; absent when it sets no limit.
using Measure = std::function<std::optional<PromptFit>(const QStringList &texts)>;

/// The document's segments in order, packed into batches of at most `maxTexts` texts whose characters add up
/// to at most a limit: 600 per text (the longest paragraph a document is read in), made smaller by
/// `ContextFit::characterLimit` until the worst batch fits. A segment longer than the limit is cut by
/// `DocumentTranslator::splitLong` into pieces that are packed like any other text; a blank segment is in no
/// batch. Throws what `measure` throws.
QList<Batch> plan(const QStringList &segments, int maxTexts, const Measure &measure);

/// The texts of `batch`, in order.
QStringList texts(const Batch &batch);

/// The translated document: for each of `segments`, the translations of its pieces (`translated` holds one
/// list per batch of `batches`, parallel to its pieces) joined with single spaces; a blank segment as it is.
QStringList assemble(const QStringList &segments, const QList<Batch> &batches, const QList<QStringList> &translated);

} // namespace TranslationBatches
