/*
 * Describes the GIF tool's strip through callbacks that read the files and options afresh whenever
 * they are called, so no copy of either is kept here. The figure, the button's detail and its
 * enabled state all go through one plan helper and so agree with each other.
 */
#include "UI/Video/GifStrip.h"

#include "UI/Video/GifPanel.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/GifModel.h"

namespace {

// The length test is written as a negated "greater than", so a NaN length counts as unknown along
// with zero, negative and missing ones.
std::optional<GifPlan> plan(const AppModel &app, const GifModel &gif)
{
    // Until the clip's length is known a plan would promise frames and a size of nothing.
    if (app.files().isEmpty() || !(app.files().first().durationSeconds.value_or(0) > 0))
        return std::nullopt;
    return gif.plan(app.files().first());
}

JobStrip::Spec spec(AppModel &app, GifModel &gif)
{
    JobStrip::Spec spec;
    spec.start = [&app, &gif] {
        if (!app.files().isEmpty())
            gif.start(app.files().first());
    };
    const QList<PresetTile> tiles{
        {QStringLiteral("small"), QStringLiteral("message"), QStringLiteral("Chat"), QStringLiteral("480 px")},
        {QStringLiteral("medium"), QStringLiteral("photo"), QStringLiteral("Sharp"), QStringLiteral("720 px")},
        {QStringLiteral("custom"), QStringLiteral("slider.horizontal.3"), QStringLiteral("Custom"), QStringLiteral("Any size")},
    };
    spec.leading = VideoParts::tiles(
        app, gif, QStringLiteral("Size"), tiles, [&gif] { return GifPresets::toString(gif.options().preset); },
        [&gif](const QString &id) {
            // Starts from the current options so that only the preset changes. An id that names no
            // preset falls back to small.
            GifOptions options = gif.options();
            options.preset = GifPresets::fromString(id).value_or(GifPreset::small);
            gif.setOptions(options);
        });
    spec.result = VideoParts::figure(app, gif, [&app, &gif] { return VideoTexts::gifFigure(plan(app, gif)); });
    spec.options = [&gif](QWidget *parent) -> QWidget * { return new GifInspector(gif, parent); };
    return spec;
}

} // namespace

GifStrip::GifStrip(StripContext &context, AppModel &app, GifModel &gif, QWidget *parent)
    : ToolJobStrip(context, app, gif, spec(app, gif),
                   [&app, &gif] {
                       // Planned once per call, so the enabled state and the detail text describe
                       // the same plan; no plan means a disabled button.
                       const std::optional<GifPlan> planned = plan(app, gif);
                       return Main{QStringLiteral("Make GIF"), planned && planned->frameCount > 0,
                                   VideoTexts::gifDetail(planned)};
                   },
                   parent)
{
    setObjectName(QStringLiteral("gifStrip"));
}
