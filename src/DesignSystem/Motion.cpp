/*
 * Turns a named animation into an easing curve and a running time. The springs are closed-form
 * functions of progress, and the eases are single Bezier segments from (0, 0) to (1, 1).
 */
#include "DesignSystem/Motion.h"

#include <QPointF>

#include <cmath>
#include <numbers>

namespace pv {

namespace {

// A damped spring released from 0 towards 1, sampled over the time it takes to settle within 0.1 %.
double spring(double progress, double responseS, double damping, double settleS)
{
    // The formula only nears 1: snappy would end about 0.0005 above it, so the end is set exactly.
    if (progress >= 1.0)
        return 1.0;
    const double omega = 2 * std::numbers::pi / responseS;
    // Damping must stay below 1, or omegaD is zero or not a number and the division below breaks.
    const double omegaD = omega * std::sqrt(1 - damping * damping);
    const double t = progress * settleS;
    const double decay = std::exp(-damping * omega * t);
    return 1 - decay * (std::cos(omegaD * t) + damping * omega / omegaD * std::sin(omegaD * t));
}

// QEasingCurve takes plain function pointers, hence one function per spring.
qreal snappySpring(qreal progress) { return spring(progress, 0.30, 0.86, 0.45); }
qreal settleSpring(qreal progress) { return spring(progress, 0.45, 0.75, 0.70); }

QEasingCurve bezier(QPointF c1, QPointF c2)
{
    QEasingCurve result(QEasingCurve::BezierSpline);
    result.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return result;
}

} // namespace

QEasingCurve curve(Motion motion)
{
    QEasingCurve result;
    switch (motion) {
    case Motion::snappy: result.setCustomType(snappySpring); break;
    case Motion::settle: result.setCustomType(settleSpring); break;
    case Motion::wash:
    case Motion::reduced: result = bezier({0.42, 0}, {0.58, 1}); break;
    case Motion::count: result = bezier({0, 0}, {0.58, 1}); break;
    }
    return result;
}

int durationMs(Motion motion)
{
    switch (motion) {
    // Matches the 0.45 s that snappySpring samples, as 700 matches settleSpring's 0.70 s; changing
    // one means changing the other.
    case Motion::snappy: return 450;
    case Motion::settle: return 700;
    case Motion::wash: return 600;
    case Motion::count: return 900;
    case Motion::reduced: return 150;
    }
    return 150;
}

Motion resolved(Motion motion, bool reduceMotion) { return reduceMotion ? Motion::reduced : motion; }

} // namespace pv
