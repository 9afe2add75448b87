#include "App/ToolModels/WatermarkModel.h"

#include "Engine/JobRunner.h"
#include "Tools/Video/Watermark/WatermarkVideoJob.h"

WatermarkModel::WatermarkModel(QObject *parent)
    : WatermarkEditorModel(WatermarkSpec(), QStringLiteral("Your text"), parent)
{
}

void WatermarkModel::start(const FileItem &video)
{
    runner()->start({std::make_shared<WatermarkVideoJob>(video, spec(), QUuid::createUuid())});
}
