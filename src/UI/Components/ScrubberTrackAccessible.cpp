/*
 * Presents the painted track to assistive technology as a group with two sliders, although the
 * handles are not widgets. TrackAccessible registers both handles with Qt and finds them by id;
 * each handle reads its time and place from the track on every call and sends a new value back
 * through moveHandle, which passes it to the owner. install must run before a track's element is
 * first asked for, because Qt keeps the element it made. handlesMoved then tells clients about
 * changed ranges.
 */
#include "UI/Components/ScrubberTrackAccessible.h"

#include "UI/Components/ScrubberTrack.h"

#include "Util/Format.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPointer>

#include <array>
#include <cmath>
#include <optional>

namespace {

/// One handle: a slider over the active range's start or end. It has no widget of its own; the track owns it.
class HandleAccessible final : public QAccessibleInterface, public QAccessibleValueInterface {
public:
    HandleAccessible(ScrubberTrack *track, bool isStart) : m_track(track), m_isStart(isStart) {}

    bool isValid() const override { return !m_track.isNull(); }
    // No QObject stands behind a handle, so its window, parent and rectangle are all taken from
    // the track.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_track ? trackInterface()->window() : nullptr; }
    QAccessibleInterface *parent() const override { return m_track ? trackInterface() : nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return m_isStart ? QStringLiteral("Start handle") : QStringLiteral("End handle");
        case QAccessible::Value:
            if (const std::optional<double> seconds = time())
                return Format::timecode(*seconds);
            return {};
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!m_track)
            return {};
        // handleRect is in the track's coordinates and clients expect screen ones. An empty
        // rectangle is returned as it is, so that a handle without an active range does not get a
        // place on the screen.
        const QRect local = m_track->handleRect(m_isStart).toAlignedRect();
        return local.isEmpty() ? QRect() : QRect(m_track->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Slider; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // time() is also empty when the track is gone, so the second test never reads a null
        // track.
        state.invisible = !time().has_value() || !m_track->isVisible();
        state.disabled = m_track && !m_track->isEnabled();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes, the value interface lies at another address
        // than the object's first base, and the caller gets only a void pointer.
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface *>(this) : nullptr;
    }

    // The 0 also stands for no active range; state() reports the handle as invisible then.
    QVariant currentValue() const override { return time().value_or(0.0); }
    void setCurrentValue(const QVariant &value) override
    {
        bool ok = false;
        const double seconds = value.toDouble(&ok);
        if (m_track && ok && std::isfinite(seconds))
            m_track->moveHandle(m_isStart, seconds);
    }
    QVariant maximumValue() const override { return m_track ? m_track->duration() : 0.0; }
    QVariant minimumValue() const override { return 0.0; }
    // Values are in seconds, so one step is a tenth of a second.
    QVariant minimumStepSize() const override { return 0.1; }

private:
    QAccessibleInterface *trackInterface() const { return QAccessible::queryAccessibleInterface(m_track.data()); }
    std::optional<double> time() const { return m_track ? m_track->handleTime(m_isStart) : std::nullopt; }

    // Becomes null when the track is destroyed, so a handle still held by Qt answers as invalid
    // instead of reading a dead widget.
    QPointer<ScrubberTrack> m_track;
    bool m_isStart;
};

/// The track: its own widget's element ("Timeline") with the two handles as its children.
class TrackAccessible final : public QAccessibleWidget {
public:
    // Index 0 is the start handle and 1 the end handle; the child lookups below depend on this
    // order.
    explicit TrackAccessible(ScrubberTrack *track) : QAccessibleWidget(track, QAccessible::Grouping)
    {
        // Registered, so each has an id; they go with the track's element.
        for (int index = 0; index < 2; ++index)
            m_handles[index] = QAccessible::registerAccessibleInterface(new HandleAccessible(track, index == 0));
    }
    ~TrackAccessible() override
    {
        // This also deletes the handle objects, so nothing else may delete them.
        for (const QAccessible::Id id : m_handles)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return QAccessibleWidget::childCount() + 2; }
    QAccessibleInterface *child(int index) const override
    {
        // The handles follow the widget's own children: with none they are children 0 and 1, with
        // three they are 3 and 4. indexOfChild must give the same numbers.
        const int own = QAccessibleWidget::childCount();
        if (index >= own && index < own + 2)
            return QAccessible::accessibleInterface(m_handles[index - own]);
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int index = 0; index < 2; ++index) {
            if (QAccessible::accessibleInterface(m_handles[index]) == child)
                return QAccessibleWidget::childCount() + index;
        }
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The end handle lies above the start handle, as for the pointer.
        for (const int index : {1, 0}) {
            QAccessibleInterface *handle = QAccessible::accessibleInterface(m_handles[index]);
            // Both sides are in screen coordinates. A handle without an active range has an empty
            // rectangle, which contains no point, so the search goes on to the track.
            if (handle && handle->rect().contains(x, y))
                return handle;
        }
        return QAccessibleWidget::childAt(x, y);
    }

    std::array<QAccessible::Id, 2> handles() const { return m_handles; }

private:
    std::array<QAccessible::Id, 2> m_handles{};
};

QAccessibleInterface *trackFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(ScrubberTrack::staticMetaObject.className()))
        if (auto *track = qobject_cast<ScrubberTrack *>(object))
            return new TrackAccessible(track);
    return nullptr;
}

} // namespace

namespace ScrubberTrackAccessible {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(trackFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void handlesMoved(ScrubberTrack *track)
{
    // Without a client listening, the query below would create an element for nothing.
    if (!QAccessible::isActive())
        return;
    // The query may return null or an element of another class, and only a TrackAccessible has
    // handles to announce.
    auto *element = dynamic_cast<TrackAccessible *>(QAccessible::queryAccessibleInterface(track));
    if (!element)
        return;
    for (const QAccessible::Id id : element->handles()) {
        QAccessibleInterface *handle = QAccessible::accessibleInterface(id);
        if (!handle)
            continue;
        // setRanges stores the new ranges before it calls here, so the value read now is already
        // the new one. The place is announced as well, because a moved edge changes the handle's
        // rectangle too.
        QAccessibleValueChangeEvent value(handle, handle->valueInterface()->currentValue());
        QAccessible::updateAccessibility(&value);
        QAccessibleEvent moved(handle, QAccessible::LocationChanged);
        QAccessible::updateAccessibility(&moved);
    }
}

} // namespace ScrubberTrackAccessible
