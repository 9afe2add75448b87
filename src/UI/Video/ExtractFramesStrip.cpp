/*
 * Configures the general job strip for frame extraction through callbacks over the file list and
 * the tool's model. The tiles are a shorthand for combinations of options: the highlighted tile is
 * derived from the options, and a click is turned into new options. Changes made in the options
 * panel can therefore move the highlight, as both work on the same model.
 */
#include "UI/Video/ExtractFramesStrip.h"

#include "UI/Video/ExtractFramesPanel.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/ExtractFramesModel.h"

namespace {

JobStrip::Spec spec(AppModel &app, ExtractFramesModel &frames)
{
    JobStrip::Spec spec;
    spec.start = [&app, &frames] { frames.start(app.files()); };
    // Each tile's first string is its id and has to equal the VideoTexts::toString text of a
    // preset, since both callbacks below work with that text.
    const QList<PresetTile> tiles{
        {QStringLiteral("everySecond"), QStringLiteral("timer"), QStringLiteral("Every 1 s"), QStringLiteral("Many")},
        {QStringLiteral("dozen"), QStringLiteral("square.grid.3x3"), QStringLiteral("12 frames"), QStringLiteral("Spread out")},
        {QStringLiteral("thumbnail"), QStringLiteral("photo"), QStringLiteral("Thumbnail"), QStringLiteral("1 frame")},
        {QStringLiteral("custom"), QStringLiteral("slider.horizontal.3"), QStringLiteral("Custom"), QStringLiteral("Any")},
    };
    spec.leading = VideoParts::tiles(
        app, frames, QStringLiteral("Frames"), tiles,
        [&frames] { return VideoTexts::toString(VideoTexts::framePreset(frames.options())); },
        [&frames](const QString &id) {
            // Finds the preset by comparing each candidate's text with the clicked id. For "dozen"
            // the second candidate matches and is kept; an id that matches none leaves
            // everySecond.
            VideoTexts::FramePreset preset = VideoTexts::FramePreset::everySecond;
            for (const auto candidate : {VideoTexts::FramePreset::everySecond, VideoTexts::FramePreset::dozen,
                                         VideoTexts::FramePreset::thumbnail, VideoTexts::FramePreset::custom})
                if (VideoTexts::toString(candidate) == id)
                    preset = candidate;
            // A preset may take several steps, set one after the other, so the last one stands.
            // The list is worked out once, from the options as they were before the first step.
            for (const ExtractFramesOptions &step : VideoTexts::applyFramePreset(frames.options(), preset))
                frames.setOptions(step);
        });
    spec.result = VideoParts::figure(app, frames, [&app, &frames] { return VideoTexts::framesFigure(app.files(), frames.options()); });
    spec.options = [&app, &frames](QWidget *parent) -> QWidget * { return new ExtractFramesInspector(app, frames, parent); };
    return spec;
}

} // namespace

ExtractFramesStrip::ExtractFramesStrip(StripContext &context, AppModel &app, ExtractFramesModel &frames, QWidget *parent)
    : ToolJobStrip(context, app, frames, spec(app, frames),
                   [&app, &frames] {
                       return Main{VideoTexts::plural(app.files(), QStringLiteral("Extract frames"), FileKind::video), true,
                                   VideoTexts::framesDetail(app.files(), frames.options())};
                   },
                   parent)
{
    setObjectName(QStringLiteral("extractFramesStrip"));
}
