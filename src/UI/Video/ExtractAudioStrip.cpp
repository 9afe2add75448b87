/*
 * Configures the general job strip for audio extraction by handing it callbacks over the app's
 * file list and the tool's model. The tiles and the options panel both write the same model
 * options, so a format picked in one shows in the other. The size figure and the button texts are
 * worked out from the files and options whenever their callbacks run, and nothing is cached here.
 */
#include "UI/Video/ExtractAudioStrip.h"

#include "UI/Video/ExtractAudioPanel.h"
#include "UI/Video/ExtractAudioStage.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/ExtractAudioModel.h"
#include "Util/Format.h"

namespace {

JobStrip::Spec spec(AppModel &app, ExtractAudioModel &extract)
{
    JobStrip::Spec spec;
    // Takes the file list at the moment of the call, so files added after the strip was built are
    // included.
    spec.start = [&app, &extract] { extract.start(app.files()); };
    // The first string of each tile is its id. It has to match what ExtractAudioFormats::toString
    // gives, because the callbacks below compare and parse formats by that string.
    const QList<PresetTile> tiles{
        {QStringLiteral("m4a"), QStringLiteral("waveform"), QStringLiteral("M4A"), QStringLiteral("Small")},
        {QStringLiteral("mp3"), QStringLiteral("music.note"), QStringLiteral("MP3"), QStringLiteral("Universal")},
        {QStringLiteral("wav"), QStringLiteral("slider.vertical.3"), QStringLiteral("WAV"), QStringLiteral("Lossless")},
    };
    spec.leading = VideoParts::tiles(
        app, extract, QStringLiteral("Save as"), tiles,
        [&extract] { return ExtractAudioFormats::toString(extract.options().format); },
        [&extract](const QString &id) {
            // Only the format changes; the copied options keep the MP3 preset for a later return
            // to MP3.
            ExtractAudioOptions options = extract.options();
            options.format = ExtractAudioFormats::fromString(id).value_or(ExtractAudioFormat::m4a);
            extract.setOptions(options);
        });
    spec.result = VideoParts::figure(app, extract, [&app, &extract]() -> FigureText {
        const std::optional<qint64> total = VideoTexts::totalEstimate(
            app.files(), [&extract](const FileItem &file) { return ExtractAudioStage::estimate(file, extract.options()); });
        // With no total there is no number to show, so the text says it is still estimating;
        // otherwise "~" marks the size as approximate.
        return {total ? QStringLiteral("~") + Format::bytes(*total) : QStringLiteral("Estimating…"),
                ExtractAudioFormats::title(extract.options().format) + QStringLiteral(" audio")};
    });
    spec.options = [&extract](QWidget *parent) -> QWidget * { return new ExtractAudioInspector(extract, parent); };
    return spec;
}

} // namespace

ExtractAudioStrip::ExtractAudioStrip(StripContext &context, AppModel &app, ExtractAudioModel &extract, QWidget *parent)
    : ToolJobStrip(context, app, extract, spec(app, extract),
                   [&app, &extract] {
                       return Main{VideoTexts::plural(app.files(), QStringLiteral("Extract audio"), FileKind::video), true,
                                   QStringLiteral("to ") + ExtractAudioFormats::title(extract.options().format)};
                   },
                   parent)
{
    setObjectName(QStringLiteral("extractAudioStrip"));
}
