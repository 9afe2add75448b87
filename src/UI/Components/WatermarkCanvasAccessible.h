#pragma once

/// What assistive technology sees of a WatermarkCanvas: the canvas, named by its painted description ("Logo,
/// Your text"), with one child element per layer it shows ("Logo", then "Text"), each placed where the layer
/// is drawn and selected while it is the selection, then the canvas's own child widgets. GUI thread.
namespace WatermarkCanvasAccessible {

/// Installs the canvas's accessibility factory; once per process, later calls do nothing.
void install();

} // namespace WatermarkCanvasAccessible
