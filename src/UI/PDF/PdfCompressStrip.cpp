/*
 * Builds the compress strip around one prediction, the model's estimate for the listed files. The
 * gauge and the detail line under the title both ask for that estimate afresh, so they rest on the
 * same source. Picking a level tile writes the model's options, and the gauge's follow callback
 * then takes the new values from the model.
 */
#include "UI/PDF/PdfCompressStrip.h"

#include "UI/PDF/CompressPdfPanel.h"
#include "UI/PDF/PdfTexts.h"
#include "UI/Strips/SizeGauge.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/PdfCompressModel.h"
#include "Util/Format.h"

namespace {

// Reorders the estimate for the gauge: the size after compression goes first and the size before
// it third, with the second and fourth values left unset.
SizeGauge::Values gaugeValues(const AppModel &app, const PdfCompressModel &compress)
{
    const PdfCompressModel::Estimate estimate = compress.estimate(app.files());
    return {estimate.after, std::nullopt, estimate.before, std::nullopt};
}

JobStrip::Spec spec(AppModel &app, PdfCompressModel &compress)
{
    JobStrip::Spec spec;
    spec.start = [&app, &compress] { compress.start(app.files()); };
    spec.leading = VideoParts::tiles(
        app, compress, QStringLiteral("Images inside"), PdfTexts::levelTiles(),
        [&compress] { return PdfCompressLevels::toString(compress.options().level); },
        [&compress](const QString &id) {
            // Only the level is replaced in the copy, so other options survive a tile choice. An
            // unknown id becomes medium.
            PdfCompressOptions options = compress.options();
            options.level = PdfCompressLevels::fromString(id).value_or(PdfCompressLevel::medium);
            compress.setOptions(options);
        });
    spec.result = [&app, &compress](QWidget *parent) -> QWidget * {
        return new StripGroup(QStringLiteral("Result"), [&](QWidget *groupParent) {
            auto *gauge = new SizeGauge(gaugeValues(app, compress), 200, groupParent);
            gauge->setObjectName(QStringLiteral("pdfCompressStrip.gauge"));
            // The gauge is updated in place with new values, not built again.
            VideoParts::follow(gauge, app, compress, [gauge, &app, &compress] { gauge->setValues(gaugeValues(app, compress)); });
            return gauge;
        }, parent);
    };
    spec.options = [&app, &compress](QWidget *parent) -> QWidget * { return new CompressPdfInspector(app, compress, parent); };
    return spec;
}

} // namespace

PdfCompressStrip::PdfCompressStrip(StripContext &context, AppModel &app, PdfCompressModel &compress, QWidget *parent)
    : ToolJobStrip(context, app, compress, spec(app, compress),
                   [&app, &compress] {
                       return Main{PdfTexts::pdfTitle(app.files(), QStringLiteral("Compress")), true,
                                   QStringLiteral("Heading for ~") + Format::bytes(compress.estimate(app.files()).after)};
                   },
                   parent)
{
    setObjectName(QStringLiteral("pdfCompressStrip"));
}
