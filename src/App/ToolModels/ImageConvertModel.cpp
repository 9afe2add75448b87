/*
 * Keeps the picture conversion options and helper programs, and hands copies of both to one job
 * per file.
 */
#include "App/ToolModels/ImageConvertModel.h"

#include "Tools/Images/Convert/ConvertImageJob.h"

#include <memory>

ImageConvertModel::ImageConvertModel(QObject *parent) : ImageConvertModel(OutputPolicy(), parent) {}

ImageConvertModel::ImageConvertModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void ImageConvertModel::setOptions(const ImageConvertOptions &options)
{
    storeOptions(m_options, options);
}

void ImageConvertModel::setHelperPrograms(HelperPrograms programs)
{
    // No signal goes out, and a batch already started keeps its earlier programs.
    m_programs = std::move(programs);
}

void ImageConvertModel::start(const QList<FileItem> &files)
{
    startEach<ConvertImageJob>(files, m_options, m_programs);
}
