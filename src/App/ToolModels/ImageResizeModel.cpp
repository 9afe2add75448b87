/*
 * Keeps the resize options and helper programs, and builds one job per picture from them at the
 * start of a batch.
 */
#include "App/ToolModels/ImageResizeModel.h"

#include "Tools/Images/Resize/ResizeImageJob.h"

ImageResizeModel::ImageResizeModel(QObject *parent) : ImageResizeModel(OutputPolicy(), parent) {}

ImageResizeModel::ImageResizeModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void ImageResizeModel::setOptions(const ImageResizeOptions &options)
{
    storeOptions(m_options, options);
}

void ImageResizeModel::setHelperPrograms(HelperPrograms programs)
{
    // Set this before start, since jobs take their copy when they are made.
    m_programs = std::move(programs);
}

void ImageResizeModel::start(const QList<FileItem> &files)
{
    startEach<ResizeImageJob>(files, m_options, m_programs);
}
