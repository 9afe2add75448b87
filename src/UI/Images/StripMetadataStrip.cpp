/*
 * Assembles the strip from callbacks around one StripMetadataModel. The tiles and the options
 * panel edit the same scope, and the figure and the working detail read it from the model when
 * they are asked, so no part has to pass it to another.
 */
#include "UI/Images/StripMetadataStrip.h"

#include "UI/Images/ImageTexts.h"
#include "UI/Images/StripMetadataPanel.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/StripMetadataModel.h"

namespace {

JobStrip::Spec spec(AppModel &app, StripMetadataModel &strip)
{
    JobStrip::Spec spec;
    // Hands over the file list as it stands when the run starts, not as it was when the strip was
    // built.
    spec.start = [&app, &strip] { strip.start(app.files()); };
    spec.leading = VideoParts::tiles(
        app, strip, QStringLiteral("Remove"), ImageTexts::metadataTiles(),
        [&strip] { return MetadataScopes::toString(strip.options().scope); },
        [&strip](const QString &id) {
            // Replaces the scope in a copy of the options and stores the whole; an unknown id
            // selects location.
            StripMetadataOptions options = strip.options();
            options.scope = MetadataScopes::fromString(id).value_or(MetadataScope::location);
            strip.setOptions(options);
        });
    spec.result = VideoParts::figure(app, strip, [&strip] { return ImageTexts::metadataFigure(strip.options().scope); });
    spec.options = [&app, &strip](QWidget *parent) -> QWidget * { return new StripMetadataInspector(app, strip, parent); };
    return spec;
}

} // namespace

StripMetadataStrip::StripMetadataStrip(StripContext &context, AppModel &app, StripMetadataModel &strip, QWidget *parent)
    : ToolJobStrip(context, app, strip, spec(app, strip),
                   [&app, &strip] {
                       return Main{ImageTexts::imageTitle(app.files(), QStringLiteral("Clean")), true,
                                   ImageTexts::metadataWorkingDetail(strip.options().scope)};
                   },
                   parent)
{
    setObjectName(QStringLiteral("stripMetadataStrip"));
}
