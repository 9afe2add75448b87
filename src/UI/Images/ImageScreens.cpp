/*
 * Connects the image tools to the two registries with factory closures that build a stage or a
 * strip on request. Models are fetched from the app once, here, and the closures keep pointers to
 * them, so the stage and the strip of one tool work on the same model. Tools whose constructors
 * fit the shared template go through it; the others are registered by hand.
 */
#include "UI/Images/ImageScreens.h"

#include "Model/ToolIds.h"
#include "UI/Images/CompressImageStage.h"
#include "UI/Images/ConvertStage.h"
#include "UI/Images/ImageCompressStrip.h"
#include "UI/Images/ImageConvertStrip.h"
#include "UI/Images/ImageResizeStrip.h"
#include "UI/Images/ImageWatermarkStage.h"
#include "UI/Images/ImageWatermarkStrip.h"
#include "UI/Images/ResizeImageStage.h"
#include "UI/Images/StripMetadataStage.h"
#include "UI/Images/StripMetadataStrip.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Strips/ToolStrip.h"

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/ToolModels/ImageCompressModel.h"
#include "App/ToolModels/ImageConvertModel.h"
#include "App/ToolModels/ImageResizeModel.h"
#include "App/ToolModels/ImageWatermarkModel.h"
#include "App/ToolModels/StripMetadataModel.h"

namespace ImageScreens {

namespace {

/// Registers `Stage(inputs, model)` and `Strip(context, app, model)` for `model`'s tool.
template <class Stage, class Strip, class Model>
void add(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, Model *model)
{
    // The identifier comes from the app's record of the model, so stage and strip are filed under
    // the same key. The assertion stops a debug build when it is empty; release builds leave the
    // check out.
    const QString id = app.toolId(model);
    Q_ASSERT_X(!id.isEmpty(), "ImageScreens::registerAll", "an image model without a record");
    stages.add(id, [model](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * { return new Stage(inputs, *model, parent); });
    strips.add(id, [&app, model](StripContext &context, QWidget *parent) -> QWidget * { return new Strip(context, app, *model, parent); });
}

} // namespace

void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &services)
{
    // The closures copy this pointer, so they depend on the services object staying alive and not
    // on this call's parameter.
    const AppServices *helpers = &services;
    ImageCompressModel *compress = app.toolModel<ImageCompressModel>(ToolIds::imageCompress);
    stages.add(app.toolId(compress), [compress](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new CompressImageStage(inputs, *compress, parent);
    });
    // The formats offered are looked up each time a strip is built: the WebP helper may come or go.
    strips.add(app.toolId(compress), [&app, compress, helpers](StripContext &context, QWidget *parent) -> QWidget * {
        return new ImageCompressStrip(context, app, *compress, ImageFormats::writable(helpers->helperPrograms()), parent);
    });
    // The strip's constructor takes the writable formats besides the model, which the template
    // cannot pass on.
    ImageConvertModel *convert = app.toolModel<ImageConvertModel>(ToolIds::imageConvert);
    stages.add(app.toolId(convert), [convert](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new ConvertStage(inputs, *convert, parent);
    });
    strips.add(app.toolId(convert), [&app, convert, helpers](StripContext &context, QWidget *parent) -> QWidget * {
        return new ImageConvertStrip(context, app, *convert, ImageFormats::writable(helpers->helperPrograms()), parent);
    });
    add<ResizeImageStage, ImageResizeStrip>(stages, strips, app, app.toolModel<ImageResizeModel>(ToolIds::imageResize));
    add<StripMetadataStage, StripMetadataStrip>(stages, strips, app, app.toolModel<StripMetadataModel>(ToolIds::imageStripMetadata));

    ImageWatermarkModel *watermark = app.toolModel<ImageWatermarkModel>(ToolIds::imageWatermark);
    // This stage also needs the app, so the template's Stage(inputs, model, parent) call does not
    // fit.
    stages.add(app.toolId(watermark), [&app, watermark](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new ImageWatermarkStage(inputs, app, *watermark, parent);
    });
    strips.add(app.toolId(watermark), [&app, watermark](StripContext &context, QWidget *parent) -> QWidget * {
        return new ImageWatermarkStrip(context, app, *watermark, parent);
    });
    // The logo chip asks for one picture through the app's chooser.
    watermark->setLogoChooser([&app](std::function<void(const QUrl &)> chosen) {
        app.chooseOneFile(FileKind::image, QStringLiteral("Choose a logo"), std::move(chosen));
    });
}

} // namespace ImageScreens
