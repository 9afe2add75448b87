/*
 * Runs one translation as a fixed sequence: check for an engine, parse the source, translate its
 * segments, build the output name and write. Cancellation is tested between the earlier stages,
 * and the file is written last, so a run that is cancelled or fails before that point writes
 * nothing here.
 */
#include "Tools/Language/DocumentTranslation.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Model/ToolRequirement.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/Language/DocumentTranslator.h"

#include <QDir>
#include <QFileInfo>

bool DocumentTranslation::isAvailable(const SegmentTranslator &translator)
{
    return static_cast<bool>(translator);
}

QString DocumentTranslation::translate(const QString &sourcePath, const QString &folder,
                                       const TranslateOptions &options, const SegmentTranslator &translator,
                                       const CancelToken &cancel)
{
    if (!isAvailable(translator))
        throw ToolError(*ToolRequirements::unmetMessage(ToolRequirement::translationEngine));
    cancel.throwIfCancelled();
    const TranslatableDocument document = DocumentTranslator::parse(sourcePath);
    cancel.throwIfCancelled();
    const QStringList translated = translator(document.segments, options.target, cancel);
    cancel.throwIfCancelled();

    // The name depends on the detected input format, since subtitles keep their own extension, so
    // it can only be built after parsing.
    const QString name = DocumentTranslator::outputName(sourcePath, document.input, options);
    const QString destination = QDir(folder).filePath(name);
    if (QFileInfo::exists(destination))
        throw FileSystemError(QStringLiteral("write a translation"), destination,
                              QStringLiteral("A file with this name already exists."));
    DocumentTranslator::write(document, translated, destination, options);
    return destination;
}
