#pragma once

#include <QColor>
#include <QString>

class QLineEdit;
class WatermarkCanvas;
class WatermarkEditorModel;
struct RGBAColor;
struct WatermarkSpec;

/// What the watermark editors (video, photo, PDF page) share around their canvas: the layers drawn as the jobs
/// draw them, and the inline text field. GUI thread.
namespace WatermarkLayers {

/// Hands `canvas` the logo layer (while on and loaded) and the text layer (while on, not blank and
/// `showText`), drawn at the canvas's scale by the jobs' own drawing code, the selection, and what a screen
/// reader reads for them.
void apply(WatermarkCanvas &canvas, const WatermarkEditorModel &watermark, bool showText);

/// `color` at full opacity.
QColor opaque(const RGBAColor &color);

/// The inline text field over `canvas`, named `name` + ".textField", holding the text in its look at the
/// text's size, on black at `background` opacity with the accent border, centred on the text's place.
QLineEdit *openTextField(WatermarkCanvas &canvas, const WatermarkSpec &spec, const QString &name, double background);
/// Centres `field` on the text's place, as wide as its text.
void placeTextField(QLineEdit &field, const WatermarkCanvas &canvas, const WatermarkSpec &spec);
/// Stores a typed `draft`: as typed (and the text on) unless it is blank, which turns the text off instead
/// and keeps the earlier text.
void commitText(WatermarkEditorModel &watermark, const QString &draft);

} // namespace WatermarkLayers
