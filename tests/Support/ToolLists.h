#pragma once

#include "Model/Tool.h"

#include <QList>
#include <QStringList>

/// Readings of tool lists the catalogue and usage tests compare.
namespace ToolLists {

/// The tools' ids, in order.
inline QStringList idsOf(const QList<Tool> &tools)
{
    QStringList ids;
    for (const Tool &tool : tools)
        ids.append(tool.id);
    return ids;
}

} // namespace ToolLists
