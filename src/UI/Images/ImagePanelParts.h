#pragma once

#include "Tools/Images/ImageFormat.h"

#include <QList>
#include <QString>

class QVBoxLayout;

namespace pv {
class Segmented;
class Switch;
} // namespace pv

/// The controls the image options panels share. GUI thread.
namespace ImagePanelParts {

/// The "Format" picker (label hidden) over `formats`, added to `row`.
pv::Segmented *formatPicker(const QList<ImageFormat> &formats, const QString &objectName, QVBoxLayout *row);
/// The "Remove location data" switch with its help text, added to `row`.
pv::Switch *locationToggle(QVBoxLayout *row, const QString &objectName);
/// Shows `on` without emitting anything.
void setChecked(pv::Switch *toggle, bool on);

} // namespace ImagePanelParts
