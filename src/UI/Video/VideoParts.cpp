/*
 * Shared building blocks for the video tools' strips, panels and editors. `follow` is the centre:
 * it ties a view's refresh to the file list, the options and the job runner, and the tile and
 * figure factories use it to stay current. Those factories build nothing until they are called
 * with a parent, and read their values through the closures they were given.
 */
#include "UI/Video/VideoParts.h"

#include "UI/Strips/OptionsButton.h"
#include "UI/Strips/StripFigure.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Stage/StageEditor.h"

#include "App/AppModel.h"
#include "App/ToolModels/BatchToolModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/UpdateGate.h"
#include "Engine/JobRunner.h"

#include <QVBoxLayout>

namespace VideoParts {

// `note` and `body` are assigned inside the builder given to `StageEditor`. It captures them by
// reference, so the caller's pointers must still exist when it runs, and are usable only after
// that.
void editorColumn(QWidget *view, const QMargins &margins, int width, pv::SwapHost *&note, pv::SwapHost *&body)
{
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new StageEditor([&note, &body, margins](QWidget *frame) {
        auto *content = new QWidget(frame);
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(margins);
        column->setSpacing(14);
        note = new pv::SwapHost(content);
        column->addWidget(note);
        body = new pv::SwapHost(content);
        column->addWidget(body);
        // The stretch takes the spare height, keeping the note and the body at the top.
        column->addStretch(1);
        return content;
    }, width, view));
}

// Runs `refresh` once before returning, so the caller must have finished whatever it uses. The
// connections have `view` or the gate made for it as their context, so destroying the view stops
// the updates.
void follow(QWidget *view, AppModel &app, BatchToolModel &model, std::function<void()> refresh)
{
    // File signals only make a request to the gate, while the option and runner signals below call
    // `refresh` directly.
    auto *gate = new pv::UpdateGate(refresh, view);
    const auto later = [gate] { gate->request(); };
    QObject::connect(&app, &AppModel::filesChanged, gate, later);
    QObject::connect(&app, &AppModel::fileUpdated, gate, later);
    // Options and the runner's state change one at a time, on a user's action: shown at once.
    QObject::connect(&model, &BatchToolModel::optionsChanged, view, refresh);
    JobRunner *runner = model.runner();
    QObject::connect(runner, &JobRunner::isRunningChanged, view, refresh);
    QObject::connect(runner, &JobRunner::isFinishedChanged, view, refresh);
    QObject::connect(runner, &JobRunner::itemsChanged, view, refresh);
    refresh();
}

// `enabled` may be left empty, which means the tiles are always enabled. The `!enabled ||` test
// must come first, because calling an empty `std::function` throws.
pv::Factory tiles(AppModel &app, BatchToolModel &model, const QString &label, QList<PresetTile> tiles,
                  std::function<QString()> selection, std::function<void(const QString &)> choose,
                  std::function<bool()> enabled)
{
    return [&app, &model, label, tiles, selection, choose, enabled](QWidget *parent) -> QWidget * {
        return new StripGroup(label, [&](QWidget *groupParent) {
            auto *row = new PresetTiles(tiles, selection(), !enabled || enabled(), groupParent);
            QObject::connect(row, &PresetTiles::selected, row, [choose](const QString &id) { choose(id); });
            // Copies the callbacks it needs, since it lives as long as the row and not just for
            // this call.
            follow(row, app, model, [row, selection, enabled] {
                row->setSelection(selection());
                row->setTilesEnabled(!enabled || enabled());
            });
            return row;
        }, parent);
    };
}

pv::Form *inspectorForm(const QString &objectName, QWidget *parent)
{
    auto *form = new pv::Form(parent, 14);
    form->setObjectName(objectName);
    form->setPreferredWidth(OptionsButton::panelWidth);
    return form;
}

pv::Factory figure(AppModel &app, BatchToolModel &model, std::function<FigureText()> text)
{
    return [&app, &model, text](QWidget *parent) -> QWidget * {
        // Value and caption come from one call to `text`, here and on each update, so they always
        // belong together.
        const FigureText now = text();
        auto *shown = new StripFigure(QStringLiteral("Result"), now.value, now.caption, parent);
        follow(shown, app, model, [shown, text] {
            const FigureText next = text();
            shown->setValue(next.value, next.caption);
        });
        return shown;
    };
}

} // namespace VideoParts
