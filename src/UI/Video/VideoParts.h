#pragma once

#include "UI/Strips/PresetTiles.h"
#include "UI/Video/VideoTexts.h"

#include "DesignSystem/Kit/Factory.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AppModel;
class BatchToolModel;
class QMargins;
class QWidget;

namespace pv {
class Form;
class SwapHost;
} // namespace pv

/// The wiring the video screens share: a view that follows the working files and its tool model, and the
/// strip pieces built over them. Every piece reads the models afresh on each change and writes them only on a
/// user's action. GUI thread; the models outlive the views.
namespace VideoParts {

/// Runs `refresh` now and again after every change of the working files (a probe's facts included), of
/// `model`'s options and of its runner's state, as long as `view` lives. Bursts (200 probes landing) cost one
/// call per turn of the event loop.
void follow(QWidget *view, AppModel &app, BatchToolModel &model, std::function<void()> refresh);

/// The layout of a one-clip editor stage, laid into `view`: a stage editor `width` wide whose column, inside
/// `margins`, holds `note` (the one-clip note) over `body` (the editor or the clip being read). Both hosts are
/// made here and owned by the column.
void editorColumn(QWidget *view, const QMargins &margins, int width, pv::SwapHost *&note, pv::SwapHost *&body);

/// A strip group labelled `label` over `tiles`: the tile `selection()` names is drawn selected, a click calls
/// `choose(id)`, and the row takes clicks while `enabled()` (absent: always) holds.
pv::Factory tiles(AppModel &app, BatchToolModel &model, const QString &label, QList<PresetTile> tiles,
                  std::function<QString()> selection, std::function<void(const QString &)> choose,
                  std::function<bool()> enabled = {});

/// An options panel's form: the grouped form laid out at the Options popover's width.
pv::Form *inspectorForm(const QString &objectName, QWidget *parent);

/// A "Result" figure showing `text()`.
pv::Factory figure(AppModel &app, BatchToolModel &model, std::function<FigureText()> text);

} // namespace VideoParts
