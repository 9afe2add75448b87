/*
 * Fills the two registries with factories and builds no screen itself: a stage or strip comes into
 * being only when a registered factory is called. Each factory holds the tool's view model, looked
 * up once here, so the stage and the strip of one tool work on the same model object and meet
 * through it. Most tools go through the `add` template, while compress is registered by hand
 * because its strip is a host that swaps two widgets. The factories keep pointers and references,
 * and therefore what is passed in has to stay alive as long as they can run.
 */
#include "UI/Video/VideoScreens.h"

#include "App/ToolModels/CompressModel.h"
#include "App/ToolModels/ConvertVideoModel.h"
#include "App/ToolModels/ExtractAudioModel.h"
#include "App/ToolModels/ExtractFramesModel.h"
#include "App/ToolModels/GifModel.h"
#include "App/ToolModels/MergeModel.h"
#include "App/ToolModels/MuteModel.h"
#include "App/ToolModels/ResizeCropModel.h"
#include "App/ToolModels/SpeedModel.h"
#include "App/ToolModels/TrimModel.h"
#include "Model/ToolIds.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Strips/ToolStrip.h"
#include "UI/Video/CompressBatchStrip.h"
#include "UI/Video/CompressStage.h"
#include "UI/Video/CompressStrip.h"
#include "UI/Video/ExtractAudioStage.h"
#include "UI/Video/ExtractAudioStrip.h"
#include "UI/Video/ExtractFramesStage.h"
#include "UI/Video/ExtractFramesStrip.h"
#include "UI/Video/GifStage.h"
#include "UI/Video/GifStrip.h"
#include "UI/Video/MergeStage.h"
#include "UI/Video/MergeStrip.h"
#include "UI/Video/MuteStage.h"
#include "UI/Video/MuteStrip.h"
#include "UI/Video/ResizeCropStage.h"
#include "UI/Video/ResizeCropStrip.h"
#include "UI/Video/SpeedStage.h"
#include "UI/Video/SpeedStrip.h"
#include "UI/Video/TrimStage.h"
#include "UI/Video/TrimStrip.h"
#include "UI/Video/VideoConvertStage.h"
#include "UI/Video/VideoConvertStrip.h"
#include "UI/Video/WatermarkStage.h"
#include "UI/Video/WatermarkStrip.h"

#include "App/AppModel.h"
#include "App/ToolModels/WatermarkModel.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/UpdateGate.h"

#include <QVBoxLayout>

namespace VideoScreens {

namespace {

/// Registers `Stage(inputs, model…)` and `Strip(context, app, model)` for `model`'s tool.
template <class Stage, class Strip, class Model, class... StageArgs>
void add(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, Model *model, StageArgs &...stageArgs)
{
    // Both factories are filed under this one identifier, which keeps a tool's stage and strip
    // paired. An empty identifier means the model has no record, and only builds with assertions
    // enabled stop on it.
    const QString id = app.toolId(model);
    Q_ASSERT_X(!id.isEmpty(), "VideoScreens::registerAll", "a video model without a record");
    // The extra arguments are captured by reference. They name the caller's own objects, not
    // locals of `add`, so they remain valid after `add` returns.
    stages.add(id, [model, &stageArgs...](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new Stage(inputs, stageArgs..., *model, parent);
    });
    strips.add(id, [&app, model](StripContext &context, QWidget *parent) -> QWidget * {
        return new Strip(context, app, *model, parent);
    });
}

/// The compress tool's strip: the one-video strip for exactly one file and at most one runner item, the
/// batch strip otherwise, switched as the files and the runner change.
QWidget *compressStrips(StripContext &context, AppModel &app, CompressModel &compress, QWidget *parent)
{
    // The host is what the registry receives, so the strip can change inside it while the widget
    // handed out stays the same.
    auto *host = new pv::SwapHost(parent);
    host->setObjectName(QStringLiteral("compressStrips"));
    host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const auto refresh = [host, &context, &app, &compress] {
        // One file with one runner item gives the single strip; one file with two items, two
        // files, or no file at all gives the batch strip.
        const bool single = app.files().size() == 1 && compress.runner()->items().size() <= 1;
        host->show(single ? QStringLiteral("single") : QStringLiteral("batch"),
                   [single, &context, &app, &compress](QWidget *p) -> QWidget * {
                       if (single)
                           return new CompressStrip(context, app, compress, p);
                       return new CompressBatchStrip(context, app, compress, p);
                   });
    };
    // File changes pass through the gate, whereas runner changes call `refresh` directly. The gate
    // is a child of the host and the host is the context of the second connection, so neither
    // route can reach the captured host after it is destroyed.
    auto *gate = new pv::UpdateGate(refresh, host);
    QObject::connect(&app, &AppModel::filesChanged, gate, &pv::UpdateGate::request);
    QObject::connect(compress.runner(), &JobRunner::itemsChanged, host, refresh);
    // The signals report later changes only; without this call the host would start out empty.
    refresh();
    return host;
}

} // namespace

void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &services)
{
    CompressModel *compress = app.toolModel<CompressModel>(ToolIds::videoCompress);
    stages.add(app.toolId(compress), [compress](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new CompressStage(inputs, *compress, parent);
    });
    strips.add(app.toolId(compress), [&app, compress](StripContext &context, QWidget *parent) {
        return compressStrips(context, app, *compress, parent);
    });

    add<VideoConvertStage, VideoConvertStrip>(stages, strips, app, app.toolModel<ConvertVideoModel>(ToolIds::videoConvert));
    add<MuteStage, MuteStrip>(stages, strips, app, app.toolModel<MuteModel>(ToolIds::videoMute));
    add<ExtractAudioStage, ExtractAudioStrip>(stages, strips, app, app.toolModel<ExtractAudioModel>(ToolIds::videoExtractAudio));
    add<ExtractFramesStage, ExtractFramesStrip>(stages, strips, app, app.toolModel<ExtractFramesModel>(ToolIds::videoFrames));
    add<SpeedStage, SpeedStrip>(stages, strips, app, app.toolModel<SpeedModel>(ToolIds::videoSpeed));
    // Trailing arguments go to the stage's constructor between the inputs and the model, never to
    // the strip. Here that makes `MergeStage(inputs, app, *model, parent)`.
    add<MergeStage, MergeStrip>(stages, strips, app, app.toolModel<MergeModel>(ToolIds::videoMerge), app);
    add<GifStage, GifStrip>(stages, strips, app, app.toolModel<GifModel>(ToolIds::videoGif), app, services);
    add<TrimStage, TrimStrip>(stages, strips, app, app.toolModel<TrimModel>(ToolIds::videoTrim), app, services);
    add<ResizeCropStage, ResizeCropStrip>(stages, strips, app, app.toolModel<ResizeCropModel>(ToolIds::videoResize), app);
    add<WatermarkStage, WatermarkStrip>(stages, strips, app, app.toolModel<WatermarkModel>(ToolIds::videoWatermark), app);
    // The logo chip asks for one picture through the app's chooser.
    app.toolModel<WatermarkModel>(ToolIds::videoWatermark)->setLogoChooser([&app](std::function<void(const QUrl &)> chosen) {
        // The callback is moved on to the chooser, so the model's code receives the picked URL
        // directly.
        app.chooseOneFile(FileKind::image, QStringLiteral("Choose a logo"), std::move(chosen));
    });
}

} // namespace VideoScreens
