#include "App/ToolModels/ImageWatermarkModel.h"

#include "Engine/JobRunner.h"
#include "Tools/Images/Watermark/WatermarkImageJob.h"

ImageWatermarkModel::ImageWatermarkModel(QObject *parent)
    : WatermarkEditorModel(WatermarkSpec(), QStringLiteral("Your text"), parent)
{
}

void ImageWatermarkModel::start(const QList<FileItem> &files)
{
    QList<JobPtr> jobs;
    jobs.reserve(files.size());
    for (const FileItem &file : files)
        jobs.append(std::make_shared<WatermarkImageJob>(file, spec(), QUuid::createUuid()));
    runner()->start(jobs);
}
