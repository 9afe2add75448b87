/*
 * Assembles the convert tool's strip: codec tiles, an expected total size, the options panel and
 * the main button. A tile click changes the codec in the convert model; the selected tile, the
 * size and the button text are recomputed from the model and the file list whenever
 * `VideoParts::follow` reports a change. The start hands the whole list to the model.
 */
#include "UI/Video/VideoConvertStrip.h"

#include "UI/Strips/SizeResult.h"
#include "UI/Video/VideoConvertPanel.h"
#include "UI/Video/VideoConvertStage.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/ConvertVideoModel.h"

namespace {

JobStrip::Spec spec(AppModel &app, ConvertVideoModel &convert)
{
    JobStrip::Spec spec;
    spec.start = [&app, &convert] { convert.start(app.files()); };
    const QList<PresetTile> tiles{
        {QStringLiteral("h264"), QStringLiteral("play.rectangle"), QStringLiteral("MP4"), QStringLiteral("H.264")},
        {QStringLiteral("hevc"), QStringLiteral("rectangle.compress.vertical"), QStringLiteral("HEVC"), QStringLiteral("Smaller")},
        {QStringLiteral("proRes422"), QStringLiteral("film"), QStringLiteral("ProRes"), QStringLiteral("Editing")},
        {QStringLiteral("sameAsSource"), QStringLiteral("shippingbox"), QStringLiteral("Rewrap"), QStringLiteral("Lossless")},
    };
    // Goes through `setCodec`, as the options panel does, so a tile has the same effect on the
    // container as the matching row there. An id that does not parse selects H.264.
    spec.leading = VideoParts::tiles(
        app, convert, QStringLiteral("Convert to"), tiles, [&convert] { return ConvertCodecs::toString(convert.options().codec); },
        [&convert](const QString &id) { convert.setCodec(ConvertCodecs::fromString(id).value_or(ConvertCodec::h264)); });
    spec.result = [&app, &convert](QWidget *parent) -> QWidget * {
        const auto estimate = [&app, &convert] {
            // Adds up the stage's own per-file estimate, so the total here and the sizes shown
            // there rest on the same calculation.
            return VideoTexts::totalEstimate(app.files(), [&convert](const FileItem &file) {
                return VideoConvertStage::estimate(file, convert.options());
            });
        };
        auto *result = new SizeResult(app.files(), estimate(), parent);
        // The closure keeps its own copy of `estimate`, because it goes on running after this
        // factory has returned. Files and total are passed together, so the comparison is between
        // values of the same moment.
        VideoParts::follow(result, app, convert, [result, &app, estimate] { result->setValues(app.files(), estimate()); });
        return result;
    };
    spec.options = [&convert](QWidget *parent) -> QWidget * { return new VideoConvertInspector(convert, parent); };
    return spec;
}

} // namespace

VideoConvertStrip::VideoConvertStrip(StripContext &context, AppModel &app, ConvertVideoModel &convert, QWidget *parent)
    : ToolJobStrip(context, app, convert, spec(app, convert),
                   [&app, &convert] {
                       return Main{VideoTexts::plural(app.files(), QStringLiteral("Convert"), FileKind::video), true,
                                   VideoTexts::convertDetail(convert.options())};
                   },
                   parent)
{
    setObjectName(QStringLiteral("videoConvertStrip"));
}
