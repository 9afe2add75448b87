#pragma once

#include "App/QuickActions/QuickActionCenter.h"
#include "Model/Tool.h"
#include "Model/ToolSearch.h"

#include <QHash>
#include <QList>
#include <QString>

/// What the tray popover lists and says, as pure functions tested without widgets. Any thread.
namespace MenuBarPopoverRules {

/// The tools to list: with any use counted, the four most used (`mostUsed`, ties and unused tools in
/// catalogue order); with none, "video.compress", "image.convert", "pdf.pages" and "video.trim".
QList<Tool> yourTools(const QHash<QString, qint64> &counts, const ToolSearch::MostUsedTools &mostUsed);
/// The tool's short name: "HEIC → JPG" for the image converter, "Merge PDFs" for the page editor, else its
/// catalogue title, with a shared name told apart by its category word in lower case ("PDF" kept).
QString menuName(const Tool &tool);
/// The working card's line after the file name: " · <tool name>", then " · <time> left" once known.
QString detail(const QuickActionCenter::Activity &activity);

} // namespace MenuBarPopoverRules
