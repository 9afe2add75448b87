#pragma once

#include "Model/FileKind.h"
#include "Model/Tool.h"
#include "Model/ToolCategory.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// Which tools the sidebar lists in a category: the five most used available tools plus the selected one,
/// in catalogue order, or every listed tool once the user asked for all. Pure; any thread.
namespace SidebarListing {

/// A category lists at most this many tools by use, the selected tool aside.
inline constexpr int mostUsedLimit = 5;

/// The category that is primary for a file kind (a document belongs to the on-device AI tools).
ToolCategory categoryForKind(FileKind kind);

/// The selected tool's category; else the first input file's; else video.
ToolCategory primaryCategory(const std::optional<Tool> &selectedTool, std::optional<FileKind> firstFileKind);

/// The rows of `category`: all listed tools when `showAll`, otherwise the available tools among the
/// `mostUsedLimit` most used (ties in catalogue order) plus `selectedToolId` when it is one of them.
QList<Tool> tools(ToolCategory category, bool showAll, const QHash<QString, qint64> &usageCounts,
                  const QString &selectedToolId);

/// How many available tools of `category` `tools` leaves out; 0 when `showAll`.
int hiddenCount(ToolCategory category, bool showAll, const QHash<QString, qint64> &usageCounts,
                const QString &selectedToolId);

} // namespace SidebarListing
