#include "UI/Images/CompressImageStage.h"

#include "UI/Components/LabeledSlider.h"

#include "App/ToolModels/ImageCompressModel.h"

namespace {

JobStage::Spec spec(const ImageCompressModel &compress)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop images to compress");
    spec.formats = QStringLiteral("HEIC · JPEG · PNG · TIFF · WebP");
    spec.workingTitleOf = [&compress] {
        return QStringLiteral("Compressing to %1 KB").arg(LabeledSlider::wholePart(compress.options().targetKB));
    };
    spec.batches = true;
    spec.keepGoing = {QStringLiteral("image.resize"), QStringLiteral("image.stripMetadata"), QStringLiteral("pdf.imagesToPdf")};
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
