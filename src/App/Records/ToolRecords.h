#pragma once

#include "App/Records/ToolRecord.h"

#include <QList>
#include <QString>

/// Every tool's record, gathered once from the families in their catalogue order. Immutable after the first
/// call; any thread.
namespace ToolRecords {

const QList<ToolRecord> &all();
/// The record of `id`, or null for an identifier no family registers (a planned tool, a typo).
const ToolRecord *find(const QString &id);

} // namespace ToolRecords
