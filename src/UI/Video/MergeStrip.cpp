/*
 * Builds the merge tool's strip from lambdas that read the models when called, so no state is
 * cached here. A tile pick goes through the options into the merge model, while the figure, the
 * title and the start action take the whole file list from the app model. Both models are captured
 * by reference and must outlive the strip.
 */
#include "UI/Video/MergeStrip.h"

#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/MergeModel.h"

namespace {

JobStrip::Spec spec(AppModel &app, MergeModel &merge)
{
    JobStrip::Spec spec;
    spec.start = [&app, &merge] { merge.start(app.files()); };
    const QList<PresetTile> tiles{
        {QStringLiteral("matchFirst"), QStringLiteral("rectangle.on.rectangle"), QStringLiteral("Match"), QStringLiteral("First clip")},
        {QStringLiteral("landscape"), QStringLiteral("rectangle"), QStringLiteral("16:9"), QStringLiteral("Landscape")},
        {QStringLiteral("portrait"), QStringLiteral("rectangle.portrait"), QStringLiteral("9:16"), QStringLiteral("Portrait")},
        {QStringLiteral("square"), QStringLiteral("square"), QStringLiteral("1:1"), QStringLiteral("Square")},
    };
    spec.leading = VideoParts::tiles(
        app, merge, QStringLiteral("Frame"), tiles, [&merge] { return MergeCanvases::toString(merge.options().canvas); },
        [&merge](const QString &id) {
            // Changing a copy of the current options keeps the other settings; an id that names no
            // canvas falls back to matching the first clip.
            MergeOptions options = merge.options();
            options.canvas = MergeCanvases::fromString(id).value_or(MergeCanvas::matchFirst);
            merge.setOptions(options);
        });
    spec.result = VideoParts::figure(app, merge, [&app, &merge] {
        return VideoTexts::mergeFigure(app.files(), merge.canvasSize(app.files()));
    });
    return spec;
}

} // namespace

MergeStrip::MergeStrip(StripContext &context, AppModel &app, MergeModel &merge, QWidget *parent)
    : ToolJobStrip(context, app, merge, spec(app, merge),
                   [&app] {
                       // One file gives false here and two give true, so merging needs at least a
                       // pair.
                       return Main{VideoTexts::mergeTitle(app.files()), app.files().size() > 1,
                                   VideoTexts::mergeDetail(app.files())};
                   },
                   parent)
{
    setObjectName(QStringLiteral("mergeStrip"));
}
