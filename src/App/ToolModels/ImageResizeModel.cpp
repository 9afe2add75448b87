#include "App/ToolModels/ImageResizeModel.h"

#include "Tools/Images/Resize/ResizeImageJob.h"

ImageResizeModel::ImageResizeModel(QObject *parent) : ImageResizeModel(OutputPolicy(), parent) {}

ImageResizeModel::ImageResizeModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void ImageResizeModel::setOptions(const ImageResizeOptions &options)
{
    storeOptions(m_options, options);
}

void ImageResizeModel::start(const QList<FileItem> &files)
{
    startEach<ResizeImageJob>(files, m_options);
}
