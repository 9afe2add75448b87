/*
 * Describes the mute tool's strip: the start action hands over the whole file list, while the
 * sound and result parts are fixed texts that follow no model. The callbacks hold the models by
 * reference, so these must outlive the strip.
 */
#include "UI/Video/MuteStrip.h"

#include "UI/Strips/StripFigure.h"
#include "UI/Video/VideoTexts.h"

#include "App/AppModel.h"
#include "App/ToolModels/MuteModel.h"

namespace {

JobStrip::Spec spec(AppModel &app, MuteModel &mute)
{
    JobStrip::Spec spec;
    spec.start = [&app, &mute] { mute.start(app.files()); };
    spec.leading = [](QWidget *parent) -> QWidget * {
        return new StripInfo(QStringLiteral("Sound"), QStringLiteral("Removed completely"), QStringLiteral("speaker.slash"),
                             parent);
    };
    spec.result = [](QWidget *parent) -> QWidget * {
        return new StripFigure(QStringLiteral("Result"), QStringLiteral("Same picture"),
                               QStringLiteral("No re-encoding · takes seconds"), parent);
    };
    return spec;
}

} // namespace

MuteStrip::MuteStrip(StripContext &context, AppModel &app, MuteModel &mute, QWidget *parent)
    : ToolJobStrip(context, app, mute, spec(app, mute),
                   [&app] {
                       // Only the title depends on the list; the enabled flag is true for any
                       // list, unlike in the merge strip, which wants two files.
                       return Main{VideoTexts::plural(app.files(), QStringLiteral("Mute"), FileKind::video), true,
                                   QStringLiteral("Picture copied as is")};
                   },
                   parent)
{
    setObjectName(QStringLiteral("muteStrip"));
}
