#pragma once

#include <QEasingCurve>

namespace pv {

/// The five named animations: snappy and settle are springs, wash and count eases, reduced the short
/// ease-in-out that replaces every other one under Reduce Motion.
enum class Motion { snappy, settle, wash, count, reduced };

/// The curve of `motion` over its whole duration; the springs end at exactly 1.
QEasingCurve curve(Motion motion);
/// How long `motion` runs, in milliseconds.
int durationMs(Motion motion);
/// `reduced` when `reduceMotion`, else `motion` unchanged.
Motion resolved(Motion motion, bool reduceMotion);

} // namespace pv
