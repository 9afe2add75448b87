/*
 * Gives the watermark editor a default spec, a starting text and the output policy, then turns
 * each selected file into a WatermarkImageJob built from the spec and helper programs current at
 * the start.
 */
#include "App/ToolModels/ImageWatermarkModel.h"

#include "Tools/Images/Watermark/WatermarkImageJob.h"

ImageWatermarkModel::ImageWatermarkModel(QObject *parent) : ImageWatermarkModel(OutputPolicy(), parent) {}

ImageWatermarkModel::ImageWatermarkModel(const OutputPolicy &outputs, QObject *parent)
    : WatermarkEditorModel(WatermarkSpec(), QStringLiteral("Your text"), outputs, parent)
{
}

void ImageWatermarkModel::setHelperPrograms(HelperPrograms programs)
{
    m_programs = std::move(programs);
}

void ImageWatermarkModel::start(const QList<FileItem> &files)
{
    startEach<WatermarkImageJob>(files, spec(), m_programs);
}
