/*
 * Describes the strip through callbacks that read the models when they are called, so nothing
 * about the files or the layers is stored here. Starting and the button's state both ask
 * WatermarkStage::video(), which keeps them on the clip the stage shows.
 */
#include "UI/Video/WatermarkStrip.h"

#include "UI/Components/WatermarkChips.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Video/EditorTexts.h"
#include "UI/Video/VideoParts.h"
#include "UI/Video/WatermarkStage.h"

#include "App/AppModel.h"
#include "App/ToolModels/WatermarkModel.h"

namespace {

JobStrip::Spec spec(AppModel &app, WatermarkModel &watermark)
{
    JobStrip::Spec spec;
    // The video is looked up again at the moment of starting; if the list no longer holds one,
    // nothing starts.
    spec.start = [&app, &watermark] {
        if (const std::optional<FileItem> video = WatermarkStage::video(app.files()))
            watermark.start(*video);
    };
    spec.leading = [&watermark](QWidget *parent) -> QWidget * {
        return new StripGroup(QStringLiteral("Add"), [&](QWidget *groupParent) {
            return WatermarkChips::make(watermark, QStringLiteral("watermarkStrip"), groupParent);
        }, parent);
    };
    spec.result = VideoParts::figure(app, watermark, [&watermark] { return EditorTexts::watermarkFigure(watermark.spec()); });
    return spec;
}

} // namespace

WatermarkStrip::WatermarkStrip(StripContext &context, AppModel &app, WatermarkModel &watermark, QWidget *parent)
    : ToolJobStrip(context, app, watermark, spec(app, watermark),
                   [&app, &watermark] {
                       // Both conditions are needed: a video with no layers to draw leaves the
                       // button disabled, and so do layers without a video.
                       const bool ready = WatermarkStage::video(app.files()).has_value() && watermark.spec().hasAnything();
                       return Main{QStringLiteral("Add watermark"), ready, std::nullopt};
                   },
                   parent)
{
    setObjectName(QStringLiteral("watermarkStrip"));
}
