#include "UI/Video/CompressBatchStrip.h"

#include "UI/Strips/PresetTiles.h"
#include "UI/Strips/SizeGauge.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Strips/StripTexts.h"
#include "UI/Video/CompressOptionsPanel.h"
#include "UI/Video/CompressStrip.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/CompressModel.h"

#include <QDir>

namespace {

SizeGauge::Values gaugeValues(const AppModel &app, const CompressModel &compress)
{
    const CompressModel::Estimate estimate = compress.estimate(app.files());
    return {estimate.isReady ? std::optional(estimate.after) : std::nullopt, std::nullopt, estimate.before, std::nullopt};
}

JobStrip::Spec spec(AppModel &app, CompressModel &compress)
{
    JobStrip::Spec spec;
    spec.start = [&app, &compress] { compress.start(app.files()); };
    // Built again for each face: the running batch gets the tiles without Custom.
    spec.leading = [&app, &compress](QWidget *parent) {
        JobRunner *runner = compress.runner();
        return VideoParts::tiles(
            app, compress, QStringLiteral("Send to"), CompressBatchStrip::tiles(runner->isRunning()),
            [&compress] { return CompressPresets::toString(compress.options().preset); },
            [&compress](const QString &id) {
                CompressOptions options = compress.options();
                options.preset = CompressPresets::fromString(id).value_or(CompressPreset::whatsApp);
                compress.setOptions(options);
            },
            [runner] { return !runner->isRunning(); })(parent);
    };
    spec.result = [&app, &compress](QWidget *parent) -> QWidget * {
        return new StripGroup(QStringLiteral("Result"), [&](QWidget *groupParent) {
            auto *gauge = new SizeGauge(gaugeValues(app, compress), 170, groupParent);
            VideoParts::follow(gauge, app, compress, [gauge, &app, &compress] { gauge->setValues(gaugeValues(app, compress)); });
            return gauge;
        }, parent);
    };
    spec.options = [&compress](QWidget *parent) -> QWidget * { return new CompressOptionsPanel(compress, parent); };
    return spec;
}

} // namespace

QList<PresetTile> CompressBatchStrip::tiles(bool running)
{
    QList<PresetTile> tiles;
    for (PresetTile tile : CompressStrip::tiles()) {
        if (tile.id == QLatin1String("custom")) {
            if (!running)
                tiles << tile;
            continue;
        }
        tile.detail += QStringLiteral(" each");
        tiles << tile;
    }
    return tiles;
}

QString CompressBatchStrip::shortPath(const QUrl &folder)
{
    if (folder.isEmpty())
        return StripTexts::folderText(std::nullopt, QDir::homePath());
    return StripTexts::folderText(folder.toLocalFile(), QDir::homePath());
}

CompressBatchStrip::CompressBatchStrip(StripContext &context, AppModel &app, CompressModel &compress, QWidget *parent)
    : ToolJobStrip(context, app, compress, spec(app, compress),
                   [&app, &compress] {
                       return Main{QStringLiteral("Compress ") + FileKinds::label(FileKind::video, int(app.files().size())),
                                   compress.estimate(app.files()).isReady, std::nullopt};
                   },
                   parent)
{
    setObjectName(QStringLiteral("compressBatchStrip"));
}
