/*
 * Derives what a placeholder shows from the tool and its entry in `ToolRecords`, holding no state
 * of its own. A tool without a record is still handled: `kind` answers coming soon, and `spec`
 * falls back to the tool's own data.
 */
#include "UI/Shell/PlaceholderStages.h"

#include "App/Records/ToolRecords.h"

#include <QList>

namespace PlaceholderStages {
namespace {

QString pluralTitle(FileKind kind)
{
    switch (kind) {
    case FileKind::video: return QStringLiteral("Videos");
    case FileKind::audio: return QStringLiteral("Audio");
    case FileKind::image: return QStringLiteral("Images");
    case FileKind::pdf: return QStringLiteral("PDFs");
    case FileKind::document: return QStringLiteral("Documents");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new kind is not handled.
    return {};
}

} // namespace

Kind kind(const QString &toolId)
{
    const ToolRecord *record = ToolRecords::find(toolId);
    return record && record->runsAsPlaceholder ? Kind::jobStage : Kind::comingSoon;
}

QString formatsLine(const FileKindSet &kinds)
{
    QStringList titles;
    for (const FileKind kind : kinds)
        titles << pluralTitle(kind);
    return titles.join(QStringLiteral(" · "));
}

QString note()
{
    return QStringLiteral("More options for this tool come with its own screen.");
}

JobStage::Spec spec(const Tool &tool)
{
    JobStage::Spec spec;
    spec.tool = tool;
    spec.emptyPrompt = QStringLiteral("Drop files for ") + tool.name;
    // With no accepted kinds, `formats` keeps the value the spec was created with.
    if (!tool.acceptedKinds.empty())
        spec.formats = formatsLine(tool.acceptedKinds);
    const ToolRecord *record = ToolRecords::find(tool.id);
    // A missing record and an empty working title both fall back to the tool's name.
    spec.workingTitle = record && !record->workingTitle.isEmpty() ? record->workingTitle : tool.name;
    spec.batches = record ? record->batches : true;
    return spec;
}

} // namespace PlaceholderStages
