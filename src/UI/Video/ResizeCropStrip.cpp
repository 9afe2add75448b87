/*
 * Ties the resize-and-crop strip to the first listed clip: its size feeds the figure and the
 * detail line, and it is the only file started. The tiles and the options panel work on the same
 * model, so a shape picked in one is what the other reads. canRun() is the one test behind both
 * the figure and the main button.
 */
#include "UI/Video/ResizeCropStrip.h"

#include "UI/Video/EditorTexts.h"
#include "UI/Video/ResizeCropPanel.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/ResizeCropModel.h"

namespace {

std::optional<QSizeF> displaySize(const AppModel &app)
{
    return app.files().isEmpty() ? std::nullopt : EditorTexts::displaySize(app.files().first().pixelSize);
}

bool canRun(const AppModel &app, const ResizeCropModel &resize)
{
    return EditorTexts::resizeCanRun(!app.files().isEmpty(), resize.options());
}

JobStrip::Spec spec(AppModel &app, ResizeCropModel &resize)
{
    JobStrip::Spec spec;
    spec.start = [&app, &resize] {
        // first() needs a non-empty list, and clips after the first are not passed on.
        if (!app.files().isEmpty())
            resize.start(app.files().first());
    };
    const QList<PresetTile> tiles{
        {QStringLiteral("r9x16"), QStringLiteral("rectangle.portrait"), QStringLiteral("9:16"), QStringLiteral("Reels")},
        {QStringLiteral("r1x1"), QStringLiteral("square"), QStringLiteral("1:1"), QStringLiteral("Feed")},
        {QStringLiteral("r16x9"), QStringLiteral("rectangle"), QStringLiteral("16:9"), QStringLiteral("YouTube")},
        {QStringLiteral("original"), QStringLiteral("arrow.uturn.backward"), QStringLiteral("Original"), QStringLiteral("No crop")},
    };
    spec.leading = VideoParts::tiles(
        app, resize, QStringLiteral("Shape"), tiles, [&resize] { return CropAspects::toString(resize.options().aspect); },
        [&app, &resize](const QString &id) {
            // An unknown id means no crop. While the size is not known the shape goes in without
            // one, and the stage's editor supplies it later through displaySizeKnown().
            resize.setAspect(CropAspects::fromString(id).value_or(CropAspect::original), displaySize(app));
        });
    spec.result = VideoParts::figure(app, resize, [&app, &resize] {
        return EditorTexts::resizeFigure(displaySize(app), resize.options(), canRun(app, resize));
    });
    spec.options = [&app, &resize](QWidget *parent) -> QWidget * { return new ResizeCropInspector(app, resize, parent); };
    return spec;
}

} // namespace

ResizeCropStrip::ResizeCropStrip(StripContext &context, AppModel &app, ResizeCropModel &resize, QWidget *parent)
    : ToolJobStrip(context, app, resize, spec(app, resize),
                   [&app, &resize] {
                       // Title, enabled state and detail are worked out from the models on each
                       // call.
                       return Main{EditorTexts::resizeTitle(resize.options()), canRun(app, resize),
                                   EditorTexts::resizeDetail(displaySize(app), resize.options())};
                   },
                   parent)
{
    setObjectName(QStringLiteral("resizeCropStrip"));
}
