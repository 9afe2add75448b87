#pragma once

#include "Tools/Language/TranslateOptions.h"

#include <QString>
#include <QStringList>

#include <functional>

class CancelToken;

/// The translation engine's one task: `segments` in `target`, one result per segment, in order. Called on a
/// worker thread; throws to fail (Cancelled when `cancel` fires).
using SegmentTranslator =
    std::function<QStringList(const QStringList &segments, TranslateLanguage target, const CancelToken &cancel)>;

/// One document translated from end to end. Blocks the calling worker thread.
namespace DocumentTranslation {

/// Whether documents can be translated at all: only with an engine.
bool isAvailable(const SegmentTranslator &translator);

/// Reads `sourcePath`, translates its segments with `translator` and writes the result into `folder` under
/// `DocumentTranslator::outputName`; returns the new file's path. The source is never changed and an existing
/// file is never replaced. Throws ToolError "Needs a translation engine." without an engine (before reading),
/// `DocumentTranslator::parse`'s and `write`'s errors, FileSystemError when the name is taken, the engine's
/// own errors unchanged, and Cancelled.
QString translate(const QString &sourcePath, const QString &folder, const TranslateOptions &options,
                  const SegmentTranslator &translator, const CancelToken &cancel);

} // namespace DocumentTranslation
