/*
 * Configures the shared job stage for image compression: its prompts, batch behaviour, follow-up
 * tools and size prediction. The texts and numbers that depend on the options are given as
 * callbacks reading the model.
 */
#include "UI/Images/CompressImageStage.h"

#include "UI/Components/LabeledSlider.h"

#include "App/ToolModels/ImageCompressModel.h"
#include "Model/ToolIds.h"

namespace {

JobStage::Spec spec(const ImageCompressModel &compress)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop images to compress");
    spec.formats = QStringLiteral("HEIC · JPEG · PNG · TIFF · WebP");
    // Reads the target when called, so a title asked for later reflects the options of that
    // moment. The model is held by reference and must outlive the stage.
    spec.workingTitleOf = [&compress] {
        return QStringLiteral("Compressing to %1 KB").arg(LabeledSlider::wholePart(compress.options().targetKB));
    };
    spec.batches = true;
    spec.keepGoing = {ToolIds::imageResize, ToolIds::imageStripMetadata, ToolIds::pdfImagesToPdf};
    // Gives a prediction for one file, unlike the strip's gauge, which totals the whole list.
    spec.estimate = [&compress](const FileItem &file) -> std::optional<qint64> { return compress.perFileEstimate(file); };
    spec.showsSaving = true;
    return spec;
}

} // namespace

CompressImageStage::CompressImageStage(const ToolStageInputs &inputs, ImageCompressModel &compress, QWidget *parent)
    : JobToolStage(inputs, compress, spec(compress), parent)
{
    setObjectName(QStringLiteral("compressImageStage"));
}
