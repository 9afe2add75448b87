/*
 * Sets up the shared job stage for watermarking photos: spec() fills in one set of texts, flags
 * and callbacks, and the constructor hands it to the base class. The callbacks read the app's file
 * list and the watermark model when they are called, not when the spec is built.
 */
#include "UI/Images/ImageWatermarkStage.h"

#include "UI/Editors/WatermarkStageEditor.h"
#include "UI/Images/PhotoWatermarkEditor.h"
#include "UI/Shell/ToolStageRegistry.h"

#include "App/AppModel.h"
#include "App/ToolModels/ImageWatermarkModel.h"
#include "Model/ToolIds.h"

namespace {

JobStage::Spec spec(AppModel &app, ImageWatermarkModel &watermark, StageServices services)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop photos to watermark");
    spec.formats = QStringLiteral("HEIC · JPEG · PNG · TIFF");
    spec.workingTitle = QStringLiteral("Adding your watermark");
    spec.batches = true;
    spec.editsBatch = true;
    // Files of other kinds are skipped, so a list without an image has no subject.
    spec.subjectOf = [&app]() -> std::optional<FileItem> {
        const QList<FileItem> photos = WatermarkStageEditor::filesOf(app.files(), FileKind::image);
        return photos.isEmpty() ? std::nullopt : std::optional(photos.first());
    };
    spec.keepGoing = {ToolIds::imageCompress, ToolIds::imageResize};
    spec.estimate = [](const FileItem &file) -> std::optional<qint64> { return file.byteSize; };
    // `services` is captured by value because the parameter is gone once spec() returns, before
    // this callback can run; the app and the model are held by reference.
    spec.editor = [&app, &watermark, services](QWidget *parent) -> QWidget * {
        return new WatermarkStageEditor(app, watermark, services,
                                        {PhotoWatermarkEditor::traits(), FileKind::image, QStringLiteral("Applied to all %1 photos")},
                                        parent);
    };
    return spec;
}

} // namespace

ImageWatermarkStage::ImageWatermarkStage(const ToolStageInputs &inputs, AppModel &app, ImageWatermarkModel &watermark, QWidget *parent)
    : JobToolStage(inputs, watermark, spec(app, watermark, inputs.services), parent)
{
    setObjectName(QStringLiteral("imageWatermarkStage"));
}
