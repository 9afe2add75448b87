#pragma once

#include "Model/Tool.h"

#include <QHash>
#include <QList>
#include <QString>

class QSettings;

/// How often each tool was used, kept in the settings store under "ToolUsageCounts" (a map from tool
/// identifier to a count) so it survives restarts. GUI thread: a record is a read-modify-write of one value
/// without a lock.
namespace ToolUsage {

/// The settings key of the counts.
QString countsKey();

/// The stored counts; empty when the key is missing, its value is not a map, or some count is not an integer.
QHash<QString, qint64> counts(const QSettings &settings);
QHash<QString, qint64> counts();

/// Adds one to `toolId`'s count (its first use stores 1) and writes every count back. Identifiers are stored
/// as given; a stored value that read as empty is replaced.
void record(const QString &toolId, QSettings &settings);
void record(const QString &toolId);

/// The available tools, most used first; equal counts (and tools never used) keep catalogue order. At most
/// `limit` tools, and always filled up to `limit` while available tools remain.
QList<Tool> topTools(int limit, const QSettings &settings);
QList<Tool> topTools(int limit);

} // namespace ToolUsage
