/*
 * Assembles the speed tool's strip from a `JobStrip::Spec` and a closure for the main button. A
 * tile click writes the preset into the speed model; the selected tile, the figure, the title and
 * the working detail are then read back from the model and the file list. The closures hold both
 * models by reference and keep no copy of the choice.
 */
#include "UI/Video/SpeedStrip.h"

#include "UI/Video/SpeedPanel.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/SpeedModel.h"
#include "Util/Format.h"

namespace {

JobStrip::Spec spec(AppModel &app, SpeedModel &speed)
{
    JobStrip::Spec spec;
    spec.start = [&app, &speed] { speed.start(app.files()); };
    const QList<PresetTile> tiles{
        {QStringLiteral("half"), QStringLiteral("tortoise"), QStringLiteral("0.5×"), QStringLiteral("Slow")},
        {QStringLiteral("oneAndHalf"), QStringLiteral("hare"), QStringLiteral("1.5×"), QStringLiteral("Faster")},
        {QStringLiteral("double"), QStringLiteral("forward"), QStringLiteral("2×"), QStringLiteral("Double")},
        {QStringLiteral("quadruple"), QStringLiteral("forward.end"), QStringLiteral("4×"), QStringLiteral("Lapse")},
    };
    // The first string of a tile is its id: it is compared with the stored preset's name to mark
    // the selection, and parsed back into a preset on a click.
    spec.leading = VideoParts::tiles(
        app, speed, QStringLiteral("Speed"), tiles, [&speed] { return SpeedPresets::toString(speed.options().preset); },
        [&speed](const QString &id) {
            // Starts from a copy of the current options so that only the preset changes. An id
            // that does not parse falls back to `double_`.
            SpeedOptions options = speed.options();
            options.preset = SpeedPresets::fromString(id).value_or(SpeedPreset::double_);
            speed.setOptions(options);
        });
    spec.result = VideoParts::figure(app, speed, [&app, &speed] { return VideoTexts::speedFigure(app.files(), speed.options()); });
    spec.options = [&speed](QWidget *parent) -> QWidget * { return new SpeedInspector(speed, parent); };
    return spec;
}

} // namespace

SpeedStrip::SpeedStrip(StripContext &context, AppModel &app, SpeedModel &speed, QWidget *parent)
    : ToolJobStrip(context, app, speed, spec(app, speed),
                   [&app, &speed] {
                       return Main{VideoTexts::speedTitle(app.files(), speed.options()), true,
                                   QStringLiteral("at ") + Format::speed(speed.options().speed())};
                   },
                   parent)
{
    setObjectName(QStringLiteral("speedStrip"));
}
