#pragma once

#include "App/Records/ToolRecord.h"

#include <QList>

/// Each tool family's records, made in its own folder. Adding a tool adds one record to its family.
namespace FamilyRecords {

QList<ToolRecord> video();
QList<ToolRecord> audio();
QList<ToolRecord> images();
QList<ToolRecord> pdf();
QList<ToolRecord> ai();

} // namespace FamilyRecords
