/*
 * Builds the resize strip from closures over the app and the resize model, leaving the wording and
 * the tile rules to ImageTexts. A chosen tile passes the current options through chooseResizeTile
 * and stores the result with setOptions; selection, figure and title read the options back from
 * the model when called. Both references must outlive the strip.
 */
#include "UI/Images/ImageResizeStrip.h"

#include "UI/Images/ImageTexts.h"
#include "UI/Images/ResizeImagePanel.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/ImageResizeModel.h"

namespace {

JobStrip::Spec spec(AppModel &app, ImageResizeModel &resize)
{
    JobStrip::Spec spec;
    spec.start = [&app, &resize] { resize.start(app.files()); };
    spec.leading = VideoParts::tiles(
        app, resize, QStringLiteral("Longest side"), ImageTexts::resizeTiles(),
        [&resize] { return ImageTexts::resizeSelection(resize.options()); },
        [&resize](const QString &id) { resize.setOptions(ImageTexts::chooseResizeTile(resize.options(), id)); });
    // Needs the files as well as the options, since a single measured photo shows its resulting
    // size.
    spec.result = VideoParts::figure(app, resize, [&app, &resize] { return ImageTexts::resizeFigure(app.files(), resize.options()); });
    spec.options = [&app, &resize](QWidget *parent) -> QWidget * { return new ResizeImageInspector(app, resize, parent); };
    return spec;
}

} // namespace

ImageResizeStrip::ImageResizeStrip(StripContext &context, AppModel &app, ImageResizeModel &resize, QWidget *parent)
    : ToolJobStrip(context, app, resize, spec(app, resize),
                   [&app, &resize] {
                       return Main{ImageTexts::imageTitle(app.files(), QStringLiteral("Resize")), true,
                                   ImageTexts::resizeDetail(resize.options())};
                   },
                   parent)
{
    setObjectName(QStringLiteral("imageResizeStrip"));
}
