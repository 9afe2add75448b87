/*
 * Supplies the compress tool's batch strip with its parts and hands them to ToolJobStrip. spec()
 * gathers the start action, destination tiles, result and options panel as callbacks over the
 * application and compress models, so they read the current files and runner state when called.
 * Both models are captured by reference and must outlive the strip.
 */
#include "UI/Video/CompressBatchStrip.h"

#include "UI/Strips/PresetTiles.h"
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
    // The total after compression is left empty until the estimate is ready; the total before is
    // passed on either way.
    return {estimate.isReady ? std::optional(estimate.after) : std::nullopt, std::nullopt, estimate.before, std::nullopt};
}

JobStrip::Spec spec(AppModel &app, CompressModel &compress)
{
    JobStrip::Spec spec;
    spec.start = [&app, &compress] { compress.start(app.files()); };
    // Built again for each face: the running batch gets the tiles without Custom.
    spec.leading = [&app, &compress](QWidget *parent) {
        JobRunner *runner = compress.runner();
        // The tile list is fixed when this face is built, while the lambda asks the runner afresh
        // at each call whether it is idle.
        return CompressStrip::destinations(app, compress, CompressBatchStrip::tiles(runner->isRunning()),
                                           [runner] { return !runner->isRunning(); })(parent);
    };
    spec.result = CompressStrip::result(app, compress, [&app, &compress] { return gaugeValues(app, compress); });
    spec.options = [&compress](QWidget *parent) -> QWidget * { return new CompressOptionsPanel(compress, parent); };
    return spec;
}

} // namespace

QList<PresetTile> CompressBatchStrip::tiles(bool running)
{
    QList<PresetTile> tiles;
    // Taken by copy so the detail can be changed: "25 MB" would become "25 MB each". Custom keeps
    // its own detail, as it is handled first.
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
    // An empty URL means there is no folder, passed on as nullopt rather than as an empty path.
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
