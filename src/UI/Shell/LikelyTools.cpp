/*
 * Adapts the catalog's suggestions for the dominant file kind to the number of files dragged, then
 * cuts the list to its limit.
 */
#include "UI/Shell/LikelyTools.h"

#include "Model/ToolCatalog.h"
#include "Model/ToolIds.h"

QList<Tool> likelyTools(std::optional<FileKind> dominantKind, int totalAcceptable)
{
    if (!dominantKind)
        return {};
    QList<Tool> tools = ToolCatalog::suggested(*dominantKind);
    if (*dominantKind == FileKind::video && totalAcceptable > 1) {
        if (const std::optional<Tool> merge = ToolCatalog::tool(ToolIds::videoMerge)) {
            // Suggestions of trim, A, B become A, merge, B. Without a merge tool in the catalog,
            // trimming stays.
            tools.removeIf([](const Tool &tool) { return tool.id == ToolIds::videoTrim; });
            tools.insert(tools.isEmpty() ? 0 : 1, *merge);
        }
    }
    return tools.mid(0, maxLikelyTools);
}
