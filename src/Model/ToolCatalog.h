#pragma once

#include "Model/FileItem.h"
#include "Model/FileKind.h"
#include "Model/Tool.h"
#include "Model/ToolCategory.h"

#include <QList>
#include <QString>

#include <optional>

/// The fixed table of every tool the application knows: 45 rows in five categories, 40 available and 5
/// planned. Immutable data built once on first use (thread-safe) and pure look-ups: any thread.
namespace ToolCatalog {

/// Every row in catalogue order: video, audio, images, PDF, then AI rows.
const QList<Tool> &all();

/// What every caller passes as `includePlanned`: planned tools are never listed.
inline constexpr bool listsPlannedTools = false;

/// The row with exactly this identifier (case-sensitive), or nothing.
std::optional<Tool> tool(const QString &id);

/// The rows of `category`, in catalogue order.
QList<Tool> tools(ToolCategory category);
/// `tools(category)` without the planned rows unless `includePlanned`.
QList<Tool> listed(ToolCategory category, bool includePlanned);

/// The rows that accept `kind`, in catalogue order.
QList<Tool> tools(FileKind kind);
/// `tools(kind)` without the planned rows unless `includePlanned`.
QList<Tool> listed(FileKind kind, bool includePlanned);

/// The available rows, in catalogue order (40 rows).
const QList<Tool> &builtTools();

/// The name to show for `tool` with these input files: "Merge PDFs" for the page editor with more than one
/// PDF, otherwise the tool's own name.
QString contextualName(const Tool &tool, const QList<FileItem> &files);

/// The fixed suggestions for a file of `kind`, in order; available rows only, requirements not consulted.
QList<Tool> suggested(FileKind kind);

} // namespace ToolCatalog
