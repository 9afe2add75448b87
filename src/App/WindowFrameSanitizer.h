#pragma once

#include <QHash>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <optional>

class QSettings;

/// Remembered window frames, and the clamp that runs once at start-up, before any window restores its frame,
/// so that a frame saved on a larger or detached display comes back fully on the primary screen.
/// A frame is stored as "x y w h sx sy sw sh": the window's geometry and the geometry of the screen it was
/// saved on, in whole logical pixels, top-left origin. Pure functions except `clampSavedFrames(QSettings&…)`;
/// GUI thread for that one, any thread for the rest.
namespace WindowFrameSanitizer {

/// Where the main window keeps its frame.
inline const QString mainFrameKey = QStringLiteral("window/mainFrame");
/// The size a frame that does not fit is rewritten to, at most.
inline constexpr QSize defaultSize{1240, 780};

/// Whether `key` names a remembered window frame: a key in the "window/" group whose name ends in "Frame".
bool isFrameKey(const QString &key);

/// "x y w h sx sy sw sh" for `frame` saved on a screen of geometry `screen`.
QString encode(const QRect &frame, const QRect &screen);
/// The frame of a stored value: its first four numbers, or none with fewer than four.
std::optional<QRect> decode(const QString &value);

/// The rewritten value of every remembered frame in `entries` that does not fit `visible`: a frame fits when
/// it is narrower and shorter than `visible` and lies inside it grown by 1 on every side. A frame that does
/// not fit becomes the default size (at most `visible`'s) centred in `visible`, followed by `visible` in
/// place of the saved screen when the value had one. Values that are not text or hold fewer than four
/// numbers are left alone.
QHash<QString, QString> clampedFrames(const QVariantMap &entries, const QRectF &visible);

/// Writes `clampedFrames` of every key in `settings` back to `settings`; without a screen (`visible` none)
/// it changes nothing.
void clampSavedFrames(QSettings &settings, const std::optional<QRect> &visible);

} // namespace WindowFrameSanitizer
