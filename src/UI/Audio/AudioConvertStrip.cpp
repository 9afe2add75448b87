/*
 * Assembles the convert strip from format tiles, a size comparison, the options panel and the
 * start button. The tiles and the panel both write the same convert model, which is what keeps
 * them in agreement. Titles, sizes and the file list are read through callbacks when needed, so
 * the app and the model must outlive the strip.
 */
#include "UI/Audio/AudioConvertStrip.h"

#include "UI/Audio/AudioConvertPanel.h"
#include "UI/Audio/AudioConvertStage.h"
#include "UI/Audio/AudioTexts.h"
#include "UI/Strips/SizeResult.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/AudioConvertModel.h"

namespace {

JobStrip::Spec spec(AppModel &app, AudioConvertModel &convert)
{
    JobStrip::Spec spec;
    // The file list is read when the run starts, not when the strip is built.
    spec.start = [&app, &convert] { convert.start(app.files()); };
    // The first field of each tile is the id that the callbacks below trade with the model, so it
    // has to match the format's toString() and fromString() text.
    const QList<PresetTile> tiles{
        {QStringLiteral("m4a"), QStringLiteral("waveform"), QStringLiteral("M4A"), QStringLiteral("Small")},
        {QStringLiteral("mp3"), QStringLiteral("music.note"), QStringLiteral("MP3"), QStringLiteral("Universal")},
        {QStringLiteral("wav"), QStringLiteral("slider.vertical.3"), QStringLiteral("WAV"), QStringLiteral("Lossless")},
        {QStringLiteral("aiff"), QStringLiteral("pianokeys"), QStringLiteral("AIFF"), QStringLiteral("Lossless")},
    };
    spec.leading = VideoParts::tiles(
        app, convert, QStringLiteral("Convert to"), tiles,
        [&convert] { return AudioConvertFormats::toString(convert.options().format); },
        [&convert](const QString &id) {
            // Starts from the current options so that the MP3 preset survives a change of format.
            AudioConvertOptions options = convert.options();
            options.format = AudioConvertFormats::fromString(id).value_or(AudioConvertFormat::m4a);
            convert.setOptions(options);
        });
    spec.result = [&app, &convert](QWidget *parent) -> QWidget * {
        auto *result = new SizeResult(app.files(), AudioConvertStage::total(app.files(), convert.options()), parent);
        // The widget is created with current values, then recomputes both the source files and the
        // expected total in this callback, so the two sides of the comparison come from the same
        // moment.
        VideoParts::follow(result, app, convert, [result, &app, &convert] {
            result->setValues(app.files(), AudioConvertStage::total(app.files(), convert.options()));
        });
        return result;
    };
    spec.options = [&convert](QWidget *parent) -> QWidget * { return new AudioConvertInspector(convert, parent); };
    return spec;
}

} // namespace

AudioConvertStrip::AudioConvertStrip(StripContext &context, AppModel &app, AudioConvertModel &convert, QWidget *parent)
    : ToolJobStrip(context, app, convert, spec(app, convert),
                   [&app, &convert] {
                       return Main{AudioTexts::convertTitle(app.files()), true,
                                   QStringLiteral("to ") + AudioConvertFormats::title(convert.options().format)};
                   },
                   parent)
{
    setObjectName(QStringLiteral("audioConvertStrip"));
}
