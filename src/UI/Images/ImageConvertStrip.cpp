/*
 * Fills a JobStrip::Spec with closures over the app and the convert model and passes it to
 * ToolJobStrip, along with a closure for the title and its detail. Tiles, figure and title read
 * the model's options when called, and a chosen tile writes them back through setOptions. The
 * closures hold references, so both models must outlive the strip.
 */
#include "UI/Images/ImageConvertStrip.h"

#include "UI/Images/ConvertPanel.h"
#include "UI/Images/ImageTexts.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/ImageConvertModel.h"

namespace {

JobStrip::Spec spec(AppModel &app, ImageConvertModel &convert, QList<ImageFormat> writable)
{
    JobStrip::Spec spec;
    spec.start = [&app, &convert] { convert.start(app.files()); };
    spec.leading = VideoParts::tiles(
        app, convert, QStringLiteral("Convert to"), ImageTexts::formatTiles(ImageFormats::all()),
        [&convert] { return ImageFormats::toString(convert.options().format); },
        [&convert](const QString &id) {
            // The options are copied and set whole, so the quality stays when the format changes;
            // an id that names no format becomes JPEG.
            ImageConvertOptions options = convert.options();
            options.format = ImageFormats::fromString(id).value_or(ImageFormat::jpeg);
            convert.setOptions(options);
        });
    spec.result = VideoParts::figure(app, convert, [&convert] {
        return FigureText{ImageFormats::title(convert.options().format), ImageTexts::convertCaption(convert.options())};
    });
    // `writable` is captured by value, as the closure outlives this call.
    spec.options = [&app, &convert, writable](QWidget *parent) -> QWidget * { return new ConvertInspector(app, convert, writable, parent); };
    return spec;
}

} // namespace

ImageConvertStrip::ImageConvertStrip(StripContext &context, AppModel &app, ImageConvertModel &convert,
                                     QList<ImageFormat> writable, QWidget *parent)
    : ToolJobStrip(context, app, convert, spec(app, convert, std::move(writable)),
                   [&app, &convert] {
                       return Main{ImageTexts::imageTitle(app.files(), QStringLiteral("Convert")), true,
                                   QStringLiteral("to ") + ImageFormats::title(convert.options().format)};
                   },
                   parent)
{
    setObjectName(QStringLiteral("imageConvertStrip"));
}
