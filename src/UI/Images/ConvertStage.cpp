/*
 * Configures the shared job stage for image conversion: prompts, batch behaviour and the tools
 * offered to carry on with. Unlike the compress stage, it sets no size estimate.
 */
#include "UI/Images/ConvertStage.h"

#include "App/ToolModels/ImageConvertModel.h"
#include "Model/ToolIds.h"

namespace {

JobStage::Spec spec(const ImageConvertModel &convert)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop images to convert");
    spec.formats = QStringLiteral("HEIC · JPEG · PNG · TIFF · GIF");
    // Looks up the format when called, through a reference to the model, which must outlive the
    // stage.
    spec.workingTitleOf = [&convert] { return QStringLiteral("Converting to ") + ImageFormats::title(convert.options().format); };
    spec.batches = true;
    spec.keepGoing = {ToolIds::imageCompress, ToolIds::imageResize, ToolIds::pdfImagesToPdf};
    return spec;
}

} // namespace

ConvertStage::ConvertStage(const ToolStageInputs &inputs, ImageConvertModel &convert, QWidget *parent)
    : JobToolStage(inputs, convert, spec(convert), parent)
{
    setObjectName(QStringLiteral("convertStage"));
}
