/*
 * Keeps a track per key with its target, the value last applied and the animation between them.
 * animate() and jump() both stop a running animation before setting new values, so two never drive
 * one key.
 */
#include "DesignSystem/Kit/Animator.h"

#include "DesignSystem/SystemPrefs.h"

namespace pv {

namespace {

bool instantMode = false;

} // namespace

Animator::Animator(QObject *parent) : QObject(parent) {}

void Animator::setInstant(bool instant) { instantMode = instant; }

bool Animator::isInstant() { return instantMode; }

const QVariantAnimation *Animator::running(const QString &key) const
{
    const auto it = m_tracks.constFind(key);
    if (it == m_tracks.constEnd() || !it->animation || it->animation->state() != QAbstractAnimation::Running)
        return nullptr;
    return it->animation;
}

void Animator::jump(const QString &key, const QVariant &to, const Apply &apply)
{
    Track &track = m_tracks[key];
    if (track.animation)
        track.animation->stop();
    track.target = to;
    track.current = to;
    apply(to);
}

void Animator::animate(const QString &key, const QVariant &to, Motion motion, Apply apply)
{
    Track &track = m_tracks[key];
    // Compared with the target, not the current value, so repeating a call mid-flight lets the
    // animation run on.
    if (track.target.isValid() && track.target == to)
        return;
    // Must be read before the target is set, since an invalid target is what marks a new key.
    const bool first = !track.target.isValid();
    track.target = to;
    if (track.animation)
        track.animation->stop();
    if (first || instantMode) {
        track.current = to;
        apply(to);
        return;
    }
    const Motion used = resolved(motion, SystemPrefs::instance().reduceMotion());
    auto *animation = new QVariantAnimation(this);
    // Starting from the value last applied avoids a jump: a fade from 0 to 1 turned back at 0.4
    // runs from 0.4 to 0.
    animation->setStartValue(track.current);
    animation->setEndValue(to);
    animation->setDuration(durationMs(used));
    animation->setEasingCurve(curve(used));
    connect(animation, &QVariantAnimation::valueChanged, this, [this, key, apply](const QVariant &value) {
        // Looked up by key because a captured reference could dangle once the hash grows.
        m_tracks[key].current = value;
        apply(value);
    });
    track.animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace pv
