/*
 * Gives the job strip of the photo watermark tool its callbacks: those in the spec start the run
 * and build the chips and the figure, and a separate one supplies the main action's title and
 * state. They read the current file list and watermark each time they run.
 */
#include "UI/Images/ImageWatermarkStrip.h"

#include "UI/Components/WatermarkChips.h"
#include "UI/Images/ImageTexts.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/ImageWatermarkModel.h"

namespace {

JobStrip::Spec spec(AppModel &app, ImageWatermarkModel &watermark)
{
    JobStrip::Spec spec;
    // The list is read at the start itself, so files added or removed since construction count.
    spec.start = [&app, &watermark] { watermark.start(app.files()); };
    spec.leading = [&watermark](QWidget *parent) -> QWidget * {
        return new StripGroup(QStringLiteral("Add"), [&](QWidget *groupParent) {
            return WatermarkChips::make(watermark, QStringLiteral("imageWatermarkStrip"), groupParent);
        }, parent);
    };
    spec.result = VideoParts::figure(app, watermark, [&app, &watermark] {
        return ImageTexts::watermarkFigure(watermark.spec(), ImageTexts::photoPlacedCaption(int(app.files().size())));
    });
    return spec;
}

} // namespace

ImageWatermarkStrip::ImageWatermarkStrip(StripContext &context, AppModel &app, ImageWatermarkModel &watermark, QWidget *parent)
    : ToolJobStrip(context, app, watermark, spec(app, watermark),
                   [&app, &watermark] {
                       // With three files but an empty watermark, `ready` is false while the title
                       // is still made from all three.
                       const bool ready = !app.files().isEmpty() && watermark.spec().hasAnything();
                       return Main{ImageTexts::imageTitle(app.files(), QStringLiteral("Add watermark")), ready, std::nullopt};
                   },
                   parent)
{
    setObjectName(QStringLiteral("imageWatermarkStrip"));
}
