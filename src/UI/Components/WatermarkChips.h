#pragma once

#include <QString>

class QWidget;
class WatermarkEditorModel;

/// The watermark strips' "Add" chips: "Logo" ("Replace logo" while the logo is on) asks the model for a
/// picture; "Text" turns the text on when it is off and selects it. Each shows as on while its layer is on;
/// neither turns a layer off. The chips are named "<name>.logo" and "<name>.text". GUI thread; the model
/// outlives the row.
namespace WatermarkChips {

QWidget *make(WatermarkEditorModel &watermark, const QString &name, QWidget *parent);

} // namespace WatermarkChips
