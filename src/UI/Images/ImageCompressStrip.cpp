/*
 * Assembles the compress tool's strip from size tiles, a result gauge, the options panel and a
 * start button. The tiles and the panel both write the same model options, and the tiles and gauge
 * are refreshed through VideoParts::follow, so a choice made in one place shows in the others.
 * Totals, titles and the started batch are all worked out from the app's current file list.
 */
#include "UI/Images/ImageCompressStrip.h"

#include "UI/Images/CompressImagePanel.h"
#include "UI/Images/ImageTexts.h"
#include "UI/Strips/SizeGauge.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/ImageCompressModel.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Util/Format.h"

namespace {

// The tiles, rebuilt when their details change (one file or several).
QWidget *sizeTiles(AppModel &app, ImageCompressModel &compress, QWidget *parent)
{
    return new StripGroup(QStringLiteral("Aim for"), [&](QWidget *groupParent) {
        auto *host = new pv::SwapHost(groupParent);
        host->setObjectName(QStringLiteral("imageCompressStrip.tiles"));
        VideoParts::follow(host, app, compress, [host, &app, &compress] {
            const int count = int(app.files().size());
            // The key changes only when the count crosses between one and two: going from one file
            // to two swaps the row, going from two to three keeps it.
            host->show(count >= 2 ? QStringLiteral("each") : QStringLiteral("one"), [&compress, count](QWidget *p) -> QWidget * {
                auto *row = new PresetTiles(ImageTexts::compressTiles(count), ImageTexts::compressSelection(compress.options()), true, p);
                QObject::connect(row, &PresetTiles::selected, row, [&compress](const QString &id) {
                    // Derives the new options from the current ones and the tile's id, read at the
                    // time of the click.
                    compress.setOptions(ImageTexts::chooseCompressTile(compress.options(), id));
                });
                return row;
            });
            // A row that was kept still has its earlier selection, so it is set after every show.
            // The cast relies on the builder above returning nothing but PresetTiles.
            static_cast<PresetTiles *>(host->current())->setSelection(ImageTexts::compressSelection(compress.options()));
        });
        return host;
    }, parent);
}

// The format list is taken by value and copied into the options callback, so it does not depend on
// the caller's list. The app and the model are captured by reference and must outlive the strip.
JobStrip::Spec spec(AppModel &app, ImageCompressModel &compress, QList<ImageFormat> writable)
{
    JobStrip::Spec spec;
    // Fetches the file list when the job starts, so files added after the strip was built are
    // included.
    spec.start = [&app, &compress] { compress.start(app.files()); };
    spec.leading = [&app, &compress](QWidget *parent) { return sizeTiles(app, compress, parent); };
    spec.result = [&app, &compress](QWidget *parent) -> QWidget * {
        return new StripGroup(QStringLiteral("Result"), [&](QWidget *groupParent) {
            // Shared by the gauge's first values and each later update, so both use the same
            // calculation. The predicted size goes first and the present size third; the other two
            // places stay empty.
            const auto values = [&app, &compress] {
                const ImageCompressModel::Estimate estimate = compress.estimate(app.files());
                return SizeGauge::Values{estimate.after, std::nullopt, estimate.before, std::nullopt};
            };
            auto *gauge = new SizeGauge(values(), 200, groupParent);
            VideoParts::follow(gauge, app, compress, [gauge, values] { gauge->setValues(values()); });
            return gauge;
        }, parent);
    };
    spec.options = [&app, &compress, writable](QWidget *parent) -> QWidget * {
        return new CompressImageInspector(app, compress, writable, parent);
    };
    return spec;
}

} // namespace

ImageCompressStrip::ImageCompressStrip(StripContext &context, AppModel &app, ImageCompressModel &compress,
                                       QList<ImageFormat> writable, QWidget *parent)
    : ToolJobStrip(context, app, compress, spec(app, compress, std::move(writable)),
                   [&app, &compress] {
                       // One estimate feeds both the title and the note, so they agree with each
                       // other.
                       const ImageCompressModel::Estimate estimate = compress.estimate(app.files());
                       // Without a predicted gain the button changes its wording but still starts
                       // the job, and the note still gives the predicted size.
                       const QString title = estimate.hasGain ? ImageTexts::imageTitle(app.files(), QStringLiteral("Compress"))
                                                              : QStringLiteral("Compress anyway");
                       return Main{title, true, QStringLiteral("Heading for ~") + Format::bytes(estimate.after)};
                   },
                   parent)
{
    setObjectName(QStringLiteral("imageCompressStrip"));
}
