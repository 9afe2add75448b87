#pragma once

#include "Model/Tool.h"

#include <QHash>
#include <QList>
#include <QString>

class QSettings;

/// How often each tool was used, kept in a settings store under "ToolUsageCounts" (a map from tool
/// identifier to a count) so it survives restarts. It keeps nothing of its own: every call reads or writes
/// the store it was given, which must outlive it. GUI thread (the thread of the store): a record is a
/// read-modify-write of one value without a lock.
class ToolUsage {
public:
    explicit ToolUsage(QSettings &settings) : m_settings(settings) {}

    /// The settings key of the counts.
    static QString countsKey();

    /// The stored counts; empty when the key is missing, its value is not a map, or some count is not an
    /// integer.
    QHash<QString, qint64> counts() const;

    /// Adds one to `toolId`'s count (its first use stores 1) and writes every count back. Identifiers are
    /// stored as given; a stored value that read as empty is replaced.
    void record(const QString &toolId);

    /// The available tools, most used first; equal counts (and tools never used) keep catalogue order. At
    /// most `limit` tools, and always filled up to `limit` while available tools remain.
    QList<Tool> topTools(int limit) const;

private:
    QSettings &m_settings;
};
