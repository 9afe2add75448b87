/*
 * Describes the audio trim strip to ToolJobStrip as a set of callbacks: what to start, which
 * pickers lead, which figure to show and how the main button stands. The callbacks keep references
 * to the app and trim models and read them when called, so both must outlive the strip. The
 * pickers write to the trim model and are set again from it on each followed change, which also
 * brings in choices made in the options panel.
 */
#include "UI/Audio/AudioTrimStrip.h"

#include "UI/Audio/AudioTexts.h"
#include "UI/Audio/AudioTrimPanel.h"
#include "UI/Strips/GlassSegmented.h"
#include "UI/Strips/StripFigure.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Video/EditorTexts.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/AudioTrimModel.h"

#include <QHBoxLayout>

namespace {

// Gives 0 both when there is no audio file to trim and when the file's length is not known yet, so
// callers cannot tell the two apart.
double duration(const AppModel &app)
{
    const std::optional<FileItem> file = AudioTexts::trimFile(app.files());
    return file ? file->durationSeconds.value_or(0) : 0;
}

/// Runs `refresh` on every change the strip reads: the files, the options, the runner, the format.
void follow(QWidget *view, AppModel &app, AudioTrimModel &trim, const std::function<void()> &refresh)
{
    // `view` is also the context of the connection below, so the format callback ends with the
    // widget it refreshes.
    VideoParts::follow(view, app, trim, refresh);
    QObject::connect(&trim, &AudioTrimModel::formatChanged, view, refresh);
}

// The callers cast the result down to pv::Segmented without a check, so whatever is built here has
// to be one.
QWidget *segmented(const QString &name, const QString &label, QList<pv::Choice> choices, const QString &selection,
                   QWidget *parent)
{
    auto *picker = new GlassSegmented(std::move(choices), selection, parent);
    picker->setObjectName(name);
    picker->setAccessibleName(label);
    return picker;
}

pv::Factory choices(AppModel &app, AudioTrimModel &trim)
{
    return [&app, &trim](QWidget *parent) -> QWidget * {
        auto *row = new QWidget(parent);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        layout->addWidget(new StripGroup(QStringLiteral("The marked part"), [&](QWidget *groupParent) {
            auto *picker = static_cast<pv::Segmented *>(segmented(
                QStringLiteral("audioTrimStrip.mode"), QStringLiteral("The marked part"),
                {{TrimModes::toString(TrimMode::keep), QStringLiteral("Keep it"), {}},
                 {TrimModes::toString(TrimMode::remove), QStringLiteral("Cut it out"), {}}},
                TrimModes::toString(trim.options().mode), groupParent));
            QObject::connect(picker, &pv::Segmented::selected, picker, [&trim](const QString &id) {
                // The panel's mode picker writes the same option. Working on a fresh copy of the
                // options keeps the rest of them as they are now, not as they were when the strip
                // was built.
                TrimOptions options = trim.options();
                options.mode = TrimModes::fromString(id).value_or(TrimMode::keep);
                trim.setOptions(options);
            });
            follow(picker, app, trim, [picker, &trim] { picker->setSelection(TrimModes::toString(trim.options().mode)); });
            return picker;
        }, row));
        layout->addWidget(new StripGroup(QStringLiteral("Save as"), [&](QWidget *groupParent) {
            auto *picker = static_cast<pv::Segmented *>(segmented(
                QStringLiteral("audioTrimStrip.format"), QStringLiteral("Save as"),
                pv::choices(AudioTrimFormats::all(), AudioTrimFormats::toString, AudioTrimFormats::title,
                            [](AudioTrimFormat) { return QString(); }),
                AudioTrimFormats::toString(trim.format()), groupParent));
            QObject::connect(picker, &pv::Segmented::selected, picker, [&trim](const QString &id) {
                trim.setFormat(AudioTrimFormats::fromString(id).value_or(AudioTrimFormat::m4a));
            });
            follow(picker, app, trim, [picker, &trim] { picker->setSelection(AudioTrimFormats::toString(trim.format())); });
            return picker;
        }, row));
        return row;
    };
}

ToolJobStrip::Main main(const AppModel &app, const AudioTrimModel &trim)
{
    // The button depends on the length the options would give out compared with the file's own
    // length, not on whether marks exist.
    const double length = duration(app);
    const bool trimmed = EditorTexts::somethingTrimmed(length, trim.options().outputDuration(length));
    return {QStringLiteral("Trim"), trimmed, AudioTexts::trimDetail(length, trim.options(), trim.format())};
}

JobStrip::Spec spec(AppModel &app, AudioTrimModel &trim)
{
    JobStrip::Spec spec;
    // The file is looked up at the moment of starting, so a list changed since the strip was built
    // is respected. With no audio file nothing starts.
    spec.start = [&app, &trim] {
        if (const std::optional<FileItem> file = AudioTexts::trimFile(app.files()))
            trim.start(*file);
    };
    spec.leading = choices(app, trim);
    spec.result = VideoParts::figure(app, trim, [&app, &trim] { return AudioTexts::trimFigure(duration(app), trim.options()); });
    spec.options = [&app, &trim](QWidget *parent) -> QWidget * { return new AudioTrimInspector(app, trim, parent); };
    return spec;
}

} // namespace

// spec() runs before the base class is constructed, so it works from its arguments alone and must
// not touch the strip.
AudioTrimStrip::AudioTrimStrip(StripContext &context, AppModel &app, AudioTrimModel &trim, QWidget *parent)
    : ToolJobStrip(context, app, trim, spec(app, trim), [&app, &trim] { return main(app, trim); }, parent)
{
    setObjectName(QStringLiteral("audioTrimStrip"));
    // The format is not one of the options: the working detail names it.
    connect(&trim, &AudioTrimModel::formatChanged, this, [this, &app, &trim] {
        // Main is worked out again as a whole, though only its working detail depends on the
        // format: the title is fixed and the enabled flag comes from the length and the options.
        const Main now = main(app, trim);
        jobStrip()->setMain(now.title, now.isEnabled);
        jobStrip()->setWorkingDetail(now.workingDetail);
    });
}
