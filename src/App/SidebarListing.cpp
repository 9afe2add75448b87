/*
 * Picks the sidebar's category and the tools listed in it. Use counts decide which tools make the
 * short list, while the catalogue decides their order. `hiddenCount` derives its number from the
 * same selection, so the two can't disagree.
 */
#include "App/SidebarListing.h"

#include "Model/ToolCatalog.h"

#include <QSet>

#include <algorithm>

namespace {

QList<Tool> availableTools(ToolCategory category)
{
    QList<Tool> available;
    for (const Tool &tool : ToolCatalog::listed(category, ToolCatalog::listsPlannedTools)) {
        if (tool.isAvailable)
            available.append(tool);
    }
    return available;
}

} // namespace

namespace SidebarListing {

ToolCategory categoryForKind(FileKind kind)
{
    switch (kind) {
    case FileKind::video: return ToolCategory::video;
    case FileKind::audio: return ToolCategory::audio;
    case FileKind::image: return ToolCategory::images;
    case FileKind::pdf: return ToolCategory::pdf;
    case FileKind::document: return ToolCategory::ai;
    }
    // Reached only by a value outside the enumerators. With no `default` label, compilers can warn
    // when a new kind isn't handled above.
    return ToolCategory::video;
}

ToolCategory primaryCategory(const std::optional<Tool> &selectedTool, std::optional<FileKind> firstFileKind)
{
    if (selectedTool)
        return selectedTool->category;
    if (firstFileKind)
        return categoryForKind(*firstFileKind);
    return ToolCategory::video;
}

QList<Tool> tools(ToolCategory category, bool showAll, const QHash<QString, qint64> &usageCounts,
                  const QString &selectedToolId)
{
    if (showAll)
        return ToolCatalog::listed(category, ToolCatalog::listsPlannedTools);
    const QList<Tool> available = availableTools(category);
    QList<Tool> ranked = available;
    // The sort must be stable so that tools with equal counts keep catalogue order; a tool without
    // a count ranks as 0.
    std::stable_sort(ranked.begin(), ranked.end(), [&usageCounts](const Tool &a, const Tool &b) {
        return usageCounts.value(a.id, 0) > usageCounts.value(b.id, 0);
    });
    QSet<QString> taken;
    for (qsizetype i = 0; i < std::min<qsizetype>(mostUsedLimit, ranked.size()); ++i)
        taken.insert(ranked.at(i).id);
    if (!selectedToolId.isEmpty())
        taken.insert(selectedToolId); // only counts when it names one of the available tools below
    // Walking `available` instead of `ranked` restores catalogue order, so rows don't swap places
    // as counts change. With tools A to G used 0, 4, 1, 3, 0, 2 and 5 times, the rows are B, C, D,
    // F, G; selecting A adds it in front as a sixth.
    QList<Tool> shown;
    for (const Tool &tool : available) {
        if (taken.contains(tool.id))
            shown.append(tool);
    }
    return shown;
}

int hiddenCount(ToolCategory category, bool showAll, const QHash<QString, qint64> &usageCounts,
                const QString &selectedToolId)
{
    if (showAll)
        return 0;
    // The shown tools are a subset of the available ones, so the difference is never negative; in
    // the example with A selected it is 7 - 6 = 1.
    return int(availableTools(category).size() - tools(category, false, usageCounts, selectedToolId).size());
}

} // namespace SidebarListing
