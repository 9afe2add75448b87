/*
 * Assembles the trim tool's strip: a keep-or-remove picker, the figure, the options panel and the
 * main button. The picker writes the mode into the trim model, and the other parts read the model
 * and the first listed file, the only one that is trimmed. Both models are held by reference in
 * the closures, so they must outlive the strip.
 */
#include "UI/Video/TrimStrip.h"

#include "UI/Strips/GlassSegmented.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Video/EditorTexts.h"
#include "UI/Video/TrimPanel.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/TrimModel.h"

namespace {

// Length of the first listed file in seconds, or 0 when the list is empty or the length is still
// unknown.
double duration(const AppModel &app)
{
    return app.files().isEmpty() ? 0 : app.files().first().durationSeconds.value_or(0);
}

// Returns a factory, so the picker is made only when the strip asks for it. The picker is also the
// context of its own connections, which therefore end when it is destroyed.
pv::Factory markedPart(AppModel &app, TrimModel &trim)
{
    return [&app, &trim](QWidget *parent) -> QWidget * {
        return new StripGroup(QStringLiteral("The marked part"), [&](QWidget *groupParent) {
            auto *picker = new GlassSegmented({{TrimModes::toString(TrimMode::keep), QStringLiteral("Keep it"), {}},
                                               {TrimModes::toString(TrimMode::remove), QStringLiteral("Cut it out"), {}}},
                                              TrimModes::toString(trim.options().mode), groupParent);
            picker->setObjectName(QStringLiteral("trimStrip.mode"));
            picker->setAccessibleName(QStringLiteral("The marked part"));
            QObject::connect(picker, &pv::Segmented::selected, picker, [&trim](const QString &id) {
                TrimOptions options = trim.options();
                options.mode = TrimModes::fromString(id).value_or(TrimMode::keep);
                trim.setOptions(options);
            });
            // The same mode can be changed in `TrimInspector`; following the model keeps the two
            // controls equal.
            VideoParts::follow(picker, app, trim, [picker, &trim] { picker->setSelection(TrimModes::toString(trim.options().mode)); });
            return picker;
        }, parent);
    };
}

JobStrip::Spec spec(AppModel &app, TrimModel &trim)
{
    JobStrip::Spec spec;
    spec.start = [&app, &trim] {
        // `first()` must not be called on an empty list, so a start without files does nothing.
        if (!app.files().isEmpty())
            trim.start(app.files().first());
    };
    spec.leading = markedPart(app, trim);
    spec.result = VideoParts::figure(app, trim, [&app, &trim] { return EditorTexts::trimFigure(duration(app), trim.options()); });
    spec.options = [&app, &trim](QWidget *parent) -> QWidget * { return new TrimInspector(app, trim, parent); };
    return spec;
}

} // namespace

TrimStrip::TrimStrip(StripContext &context, AppModel &app, TrimModel &trim, QWidget *parent)
    : ToolJobStrip(context, app, trim, spec(app, trim),
                   [&app, &trim] {
                       const double length = duration(app);
                       // The same test decides whether `TrimInspector` shows its Export section,
                       // so the button is enabled exactly when that section applies.
                       const bool trimmed = EditorTexts::somethingTrimmed(length, trim.options().outputDuration(length));
                       return Main{QStringLiteral("Trim"), trimmed, EditorTexts::trimDetail(length, trim.options())};
                   },
                   parent)
{
    setObjectName(QStringLiteral("trimStrip"));
}
