/*
 * Builds the strip from closures packed into a JobStrip::Spec, which the constructor hands to
 * ToolJobStrip. The closures hold references to the app and the tool model and read the file list
 * and options when they run, so both objects must outlive the strip. A choice made in a control
 * goes through edit into the model, and the callbacks given to VideoParts::follow carry the
 * model's value back into the control.
 */
#include "UI/PDF/ImagesPdfStrip.h"

#include "UI/PDF/ImagesPdfPanel.h"
#include "UI/PDF/PdfTexts.h"
#include "UI/Strips/GlassSegmented.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/ImagesPdfModel.h"
#include "DesignSystem/Kit/SwapHost.h"

namespace {

// Changes a copy of the options and stores it whole, so fields that the change leaves alone keep
// their values. The change runs before this returns, which is why callers may capture a local such
// as id by reference.
void edit(ImagesPdfModel &imagesPdf, const std::function<void(ImagesPdfOptions &)> &change)
{
    ImagesPdfOptions options = imagesPdf.options();
    change(options);
    imagesPdf.setOptions(options);
}

QWidget *formatSwitch(AppModel &app, ImagesPdfModel &imagesPdf, QWidget *parent)
{
    return new StripGroup(QStringLiteral("Save pages as"), [&app, &imagesPdf](QWidget *p) -> QWidget * {
        auto *format = new GlassSegmented(pv::choices(PageImageFormats::allCases(), PageImageFormats::toString,
                                                      PageImageFormats::title, [](PageImageFormat) { return QString(); }),
                                          PageImageFormats::toString(imagesPdf.options().imageFormat), p);
        format->setObjectName(QStringLiteral("imagesPdfStrip.format"));
        format->setAccessibleName(QStringLiteral("Save pages as"));
        QObject::connect(format, &pv::Segmented::selected, format, [&imagesPdf](const QString &id) {
            // An id that names no format falls back to PNG.
            edit(imagesPdf, [&](ImagesPdfOptions &o) { o.imageFormat = PageImageFormats::fromString(id).value_or(PageImageFormat::png); });
        });
        VideoParts::follow(format, app, imagesPdf, [format, &imagesPdf] {
            format->setSelection(PageImageFormats::toString(imagesPdf.options().imageFormat));
        });
        return format;
    }, parent);
}

/// The leading controls of the direction the list gives now, swapped when it turns.
QWidget *leading(AppModel &app, ImagesPdfModel &imagesPdf, QWidget *parent)
{
    auto *host = new pv::SwapHost(parent);
    host->setObjectName(QStringLiteral("imagesPdfStrip.leading"));
    const pv::Factory sizes = VideoParts::tiles(
        app, imagesPdf, QStringLiteral("Page size"), PdfTexts::pageSizeTiles(),
        [&imagesPdf] { return PdfPageSizes::toString(imagesPdf.options().pageSize); },
        [&imagesPdf](const QString &id) {
            edit(imagesPdf, [&](ImagesPdfOptions &o) { o.pageSize = PdfPageSizes::fromString(id).value_or(PdfPageSize::fitImage); });
        });
    // The direction is worked out from the file list whenever this callback runs. The two
    // directions use different keys, toPdf and toImages, so a turn of the list is a change of key
    // for the host. Any result other than imagesToPdf gets the format switch.
    VideoParts::follow(host, app, imagesPdf, [host, sizes, &app, &imagesPdf] {
        if (ImagesPdfModel::direction(app.files()) == ImagesPdfDirection::imagesToPdf)
            host->show(QStringLiteral("toPdf"), sizes);
        else
            host->show(QStringLiteral("toImages"), [&app, &imagesPdf](QWidget *p) { return formatSwitch(app, imagesPdf, p); });
    });
    return host;
}

JobStrip::Spec spec(AppModel &app, ImagesPdfModel &imagesPdf)
{
    JobStrip::Spec spec;
    // The list is read at the moment of starting, so files added after the strip was built are
    // part of the job.
    spec.start = [&app, &imagesPdf] { imagesPdf.start(app.files()); };
    spec.leading = [&app, &imagesPdf](QWidget *parent) { return leading(app, imagesPdf, parent); };
    spec.result = VideoParts::figure(app, imagesPdf, [&app, &imagesPdf] {
        return PdfTexts::imagesPdfFigure(app.files(), imagesPdf.options());
    });
    spec.options = [&app, &imagesPdf](QWidget *parent) -> QWidget * { return new ImagesPdfInspector(app, imagesPdf, parent); };
    return spec;
}

} // namespace

ImagesPdfStrip::ImagesPdfStrip(StripContext &context, AppModel &app, ImagesPdfModel &imagesPdf, QWidget *parent)
    : ToolJobStrip(context, app, imagesPdf, spec(app, imagesPdf),
                   [&app, &imagesPdf] {
                       return Main{PdfTexts::imagesPdfTitle(app.files()), true,
                                   PdfTexts::imagesPdfDetail(app.files(), imagesPdf.options())};
                   },
                   parent)
{
    setObjectName(QStringLiteral("imagesPdfStrip"));
}
