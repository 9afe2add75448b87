// Starting and stopping a tool with its model's current options, for the strips that have no screen of
// their own yet.
#include "App/AppModel.h"

bool AppModel::startTool(const QString &toolId)
{
    const ToolRecord *record = m_tools.record(toolId);
    if (!record || !record->startWith)
        return false;
    record->startWith(m_tools.model(toolId), m_files);
    return true;
}

void AppModel::cancelTool(const QString &toolId)
{
    if (const ToolRecord *record = m_tools.record(toolId); record && record->cancel)
        record->cancel(m_tools.model(toolId));
}
