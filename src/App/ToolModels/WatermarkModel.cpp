/*
 * Feeds the shared editor model a default look and placeholder text, then gives the runner one
 * video job under a fresh UUID for each start.
 */
#include "App/ToolModels/WatermarkModel.h"

#include "Tools/Video/Watermark/WatermarkVideoJob.h"

WatermarkModel::WatermarkModel(QObject *parent) : WatermarkModel(OutputPolicy(), parent) {}

WatermarkModel::WatermarkModel(const OutputPolicy &outputs, QObject *parent)
    : WatermarkEditorModel(WatermarkSpec(), QStringLiteral("Your text"), outputs, parent)
{
}

void WatermarkModel::start(const FileItem &video)
{
    runner()->start({std::make_shared<WatermarkVideoJob>(video, spec(), QUuid::createUuid())});
}
