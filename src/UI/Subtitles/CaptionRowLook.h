#pragma once

#include "DesignSystem/Colors.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;
class QWidget;

/// Where the parts of a caption's row lie and how they are coloured, shared by the live `CaptionRow`, which
/// places its controls by it, and the caption list's painted rows, which draw them by it, so the two agree to
/// the pixel. A row is its start time, its text (one or two lines) and the menu's dots on one line; while
/// selected, the "Start" and "End" timing controls under the text. GUI thread (fonts and the style).
namespace CaptionRowLook {

constexpr int padX = 10;
constexpr int padY = 8;
constexpr int gap = 12; ///< between the time, the text and the menu
constexpr int timeWidth = 64;
constexpr int timeTopPad = 2; ///< lines the time up with the text's first line
constexpr int timingGap = 8;  ///< above the timing controls
constexpr int timingRowHeight = 26;
constexpr int radius = 14; ///< of the row's fill
constexpr int lineSpacing = 2;
constexpr QSize stepperSize{24, 22}; ///< a timing control's earlier and later buttons
constexpr int stepperSpacing = 8;    ///< after a timing label and between its buttons
constexpr int groupSpacing = 16;     ///< between the "Start" and the "End" controls

/// The caption text's font, the time's, and the timing labels'.
QFont textFont();
QFont timeFont();
QFont timingFont();
/// The menu button's size: an auto-raised tool button showing the dots.
QSize menuSize();

/// The parts of a row whose outline is `row`.
struct Parts {
    QRect time;   ///< the time button; its text starts `timeTopPad` below its top
    QRect text;   ///< the text field
    QRect menu;   ///< the menu button
    QRect timing; ///< the timing controls' line, as wide as the row's inside (only while selected)
};
Parts parts(const QRect &row, bool selected);

/// The timing controls in a timing line whose outline is `timing`.
struct TimingParts {
    QRect startLabel, startEarlier, startLater;
    QRect endLabel, endEarlier, endLater;
};
TimingParts timingParts(const QRect &timing);

/// The height of a row for `text` at `width`: one or two lines as its text field wraps them, plus the timing
/// controls when selected.
int heightFor(const QString &text, int width, bool selected);

/// The row's fill: the selection pill while playing or selected, else the match tint, else the hover fill.
std::optional<pv::Dyn> fill(bool pill, bool match, bool hovering);
QColor timeColor(const QWidget *style, bool pill);
QColor textColor(const QWidget *style, bool pill);
QColor menuColor(const QWidget *style, bool pill);
/// The timing labels only show on the selection pill, light in both schemes.
QColor timingLabelColor();

/// The start time as its button draws it in `time`.
void paintTime(QPainter &painter, const QRect &time, const QString &text, const QColor &color);
/// The row's fill over `row`.
void paintFill(QPainter &painter, const QWidget *style, const QRect &row, const pv::Dyn &fill);

} // namespace CaptionRowLook
