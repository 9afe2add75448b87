#pragma once

#include "DesignSystem/Motion.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantAnimation>

#include <functional>

namespace pv {

/// Animates painted values (a hover alpha, an icon colour, a knob position) of the view that owns it, one
/// animation per key. GUI thread; a child of its view, so its animations end with the view.
class Animator final : public QObject {
    Q_OBJECT

public:
    using Apply = std::function<void(const QVariant &)>;

    explicit Animator(QObject *parent);

    /// Moves `key` to `to` with `motion`, resolved against Reduce Motion when it starts, calling `apply` with
    /// each value (double, QColor or QRectF). An equal target does nothing; a key's first value, and any value
    /// in instant mode, is applied at once.
    void animate(const QString &key, const QVariant &to, Motion motion, Apply apply);

    /// Sets `key` to `to` at once, stopping its animation (a palette change, not a state change).
    void jump(const QString &key, const QVariant &to, const Apply &apply);

    /// The key's running animation, if one runs.
    const QVariantAnimation *running(const QString &key) const;

    /// Instant mode (tests, the "animations off" setting): every value is applied synchronously.
    static void setInstant(bool instant);
    static bool isInstant();

private:
    struct Track {
        QVariant current;
        QVariant target;
        QPointer<QVariantAnimation> animation;
    };
    QHash<QString, Track> m_tracks;
};

} // namespace pv
