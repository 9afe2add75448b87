/*
 * Assembles the one-video compress strip from closures over the app's file list and the compress
 * model. Start, the gauge and the main button's text take their input from the first listed file,
 * so they describe the same job. A tile click writes a new preset into the model's options, and
 * the gauge re-reads its values through the callback given to `VideoParts::follow`. The closures
 * hold both models by reference, so the models must outlive the strip.
 */
#include "UI/Video/CompressStrip.h"

#include "UI/Strips/PresetTiles.h"
#include "UI/Strips/SizeGauge.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Video/CompressOptionsPanel.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/CompressModel.h"
#include "Util/Format.h"

namespace {

// A list of at most one file, because `estimate` and `start` are given lists; the empty case is
// split off because `first()` must not be called on an empty list.
QList<FileItem> firstFile(const AppModel &app)
{
    return app.files().isEmpty() ? QList<FileItem>{} : QList<FileItem>{app.files().first()};
}

SizeGauge::Values gaugeValues(const AppModel &app, const CompressModel &compress)
{
    const QList<FileItem> file = firstFile(app);
    const CompressModel::Estimate estimate = compress.estimate(file);
    // The prediction is passed as absent until the estimate is ready; the limit and the file's
    // size go along regardless.
    return {estimate.isReady ? std::optional(estimate.after) : std::nullopt, compress.options().targetBytes(),
            file.isEmpty() ? 0 : file.first().byteSize, CompressStrip::overHint(estimate.after)};
}

JobStrip::Spec spec(AppModel &app, CompressModel &compress)
{
    JobStrip::Spec spec;
    spec.start = [&app, &compress] { compress.start(firstFile(app)); };
    spec.leading = CompressStrip::destinations(app, compress, CompressStrip::tiles());
    spec.result = CompressStrip::result(app, compress, [&app, &compress] { return gaugeValues(app, compress); });
    spec.options = [&compress](QWidget *parent) -> QWidget * { return new CompressOptionsPanel(compress, parent); };
    return spec;
}

} // namespace

pv::Factory CompressStrip::destinations(AppModel &app, CompressModel &compress, QList<PresetTile> tiles,
                                        std::function<bool()> enabled)
{
    return VideoParts::tiles(
        app, compress, QStringLiteral("Send to"), std::move(tiles),
        [&compress] { return CompressPresets::toString(compress.options().preset); },
        [&compress](const QString &id) {
            // Starts from a copy of the current options so that only the preset changes. An id
            // that names no preset falls back to WhatsApp.
            CompressOptions options = compress.options();
            options.preset = CompressPresets::fromString(id).value_or(CompressPreset::whatsApp);
            compress.setOptions(options);
        },
        std::move(enabled));
}

pv::Factory CompressStrip::result(AppModel &app, CompressModel &compress, std::function<SizeGauge::Values()> values)
{
    return [&app, &compress, values](QWidget *parent) -> QWidget * {
        return new StripGroup(QStringLiteral("Result"), [&](QWidget *groupParent) {
            auto *gauge = new SizeGauge(values(), 170, groupParent);
            VideoParts::follow(gauge, app, compress, [gauge, values] { gauge->setValues(values()); });
            return gauge;
        }, parent);
    };
}

QList<PresetTile> CompressStrip::tiles()
{
    return {
        {QStringLiteral("whatsApp"), QStringLiteral("message"), QStringLiteral("WhatsApp"), QStringLiteral("16 MB")},
        {QStringLiteral("discord"), QStringLiteral("headphones"), QStringLiteral("Discord"), QStringLiteral("10 MB")},
        {QStringLiteral("email"), QStringLiteral("envelope"), QStringLiteral("Email"), QStringLiteral("25 MB")},
        {QStringLiteral("custom"), QStringLiteral("slider.horizontal.3"), QStringLiteral("Custom"), QStringLiteral("Any size")},
    };
}

std::optional<QString> CompressStrip::overHint(qint64 predicted)
{
    std::optional<CompressPreset> best;
    qint64 bestLimit = 0;
    for (const CompressPreset preset : CompressPresets::allCases()) {
        const std::optional<qint64> limit = CompressPresets::fixedTargetBytes(preset);
        // A limit equal to the prediction still fits, and presets without a fixed limit are passed
        // over. With limits of 10, 16 and 25 MB, a prediction of 12 MB skips the first and settles
        // on 16; one of 30 MB fits none and leads to the trimming advice.
        if (!limit || *limit < predicted)
            continue;
        if (!best || *limit < bestLimit) {
            best = preset;
            bestLimit = *limit;
        }
    }
    if (!best)
        return QStringLiteral("trim it first");
    return QStringLiteral("try ") + CompressPresets::title(*best);
}

QString CompressStrip::heading(qint64 predicted, std::optional<qint64> limit)
{
    QString text = QStringLiteral("Heading for ~") + Format::bytes(predicted);
    if (limit)
        text += QStringLiteral(" of ") + Format::bytes(*limit);
    return text;
}

CompressStrip::CompressStrip(StripContext &context, AppModel &app, CompressModel &compress, QWidget *parent)
    : ToolJobStrip(context, app, compress, spec(app, compress),
                   [&app, &compress] {
                       const CompressModel::Estimate estimate = compress.estimate(firstFile(app));
                       // Only a finished estimate can switch the title to "Compress anyway"; until
                       // then the button keeps its plain title and is disabled.
                       const bool anyway = estimate.isReady && !estimate.hasGain;
                       return Main{anyway ? QStringLiteral("Compress anyway") : QStringLiteral("Compress"), estimate.isReady,
                                   heading(estimate.after, compress.options().targetBytes())};
                   },
                   parent)
{
    setObjectName(QStringLiteral("compressStrip"));
}
