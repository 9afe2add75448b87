/*
 * Picks the tools the tray popover lists and words their names and the running action's detail
 * line, working from the arguments and the tool catalogue without keeping any state.
 */
#include "UI/Tray/MenuBarPopoverRules.h"

#include "Model/ToolCatalog.h"
#include "Model/ToolIds.h"
#include "Util/Format.h"

#include <algorithm>

namespace MenuBarPopoverRules {

QList<Tool> yourTools(const QHash<QString, qint64> &counts, const ToolSearch::MostUsedTools &mostUsed)
{
    // A recorded count of 0 is not use: {"video.trim": 0} gives the fixed four below, just as an
    // empty hash does.
    const bool anyUse = std::any_of(counts.cbegin(), counts.cend(), [](qint64 count) { return count != 0; });
    if (anyUse && mostUsed)
        return mostUsed(4);
    QList<Tool> tools;
    // An id the catalogue lacks is skipped, so the list can be shorter than four.
    for (const QLatin1StringView id : {ToolIds::videoCompress, ToolIds::imageConvert, ToolIds::pdfPages, ToolIds::videoTrim}) {
        if (const std::optional<Tool> tool = ToolCatalog::tool(id))
            tools.append(*tool);
    }
    return tools;
}

QString menuName(const Tool &tool)
{
    if (tool.id == ToolIds::imageConvert)
        return QStringLiteral("HEIC \u2192 JPG");
    if (tool.id == ToolIds::pdfPages)
        return QStringLiteral("Merge PDFs");
    const QString title = ToolSearch::title(tool);
    if (title == tool.name)
        return title;
    // A title "Compress Video" for a tool named "Compress" becomes "Compress video", while
    // "Compress PDF" keeps its capitals.
    const qsizetype space = title.lastIndexOf(QLatin1Char(' '));
    if (space < 0)
        return title;
    const QString word = title.mid(space + 1);
    return tool.name + QLatin1Char(' ') + (word == QLatin1String("PDF") ? word : word.toLower());
}

QString detail(const QuickActionCenter::Activity &activity)
{
    // The empty first part makes join() put a separator before the tool's name, ready to follow
    // the file name.
    QStringList parts{QString()};
    const std::optional<Tool> tool = ToolCatalog::tool(QuickActions::toolID(activity.action));
    parts.append(tool ? tool->name : QuickActions::title(activity.action));
    if (activity.secondsLeft)
        parts.append(Format::timeLeft(*activity.secondsLeft));
    return parts.join(QStringLiteral(" \u00B7 "));
}

} // namespace MenuBarPopoverRules
