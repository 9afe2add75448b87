/*
 * Presents the hand-painted parts of an audio clip lane to Qt's accessibility tree, where they
 * would otherwise be missing because they are not widgets. A factory gives each lane an element
 * that registers one interface per part, keeps their ids, and lists the parts after the lane's
 * real child widgets. Parts hold no geometry: they ask the lane for their rectangle on every
 * query, so their answers follow its painting. The factory has to be installed before a lane is
 * first queried, and the lane's moves are then announced as location events.
 */
#include "UI/Audio/AudioClipLaneAccessible.h"

#include "UI/Audio/AudioClipLane.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <array>

namespace {

// The order carries meaning: the window comes last, so leaving it out is a matter of counting 3
// parts instead of 4, and the hit test in childAt names parts by their index here.
constexpr std::array parts{AudioClipLane::Part::bar, AudioClipLane::Part::startHandle, AudioClipLane::Part::endHandle,
                           AudioClipLane::Part::window};

/// One painted part: no widget of its own; the lane owns it.
class PartAccessible final : public QAccessibleInterface {
public:
    PartAccessible(AudioClipLane *lane, AudioClipLane::Part part) : m_lane(lane), m_part(part) {}

    // The guarded pointer turns null when the lane is destroyed, so an interface that assistive
    // technology still holds reports itself invalid instead of reaching a dead widget.
    bool isValid() const override { return !m_lane.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_lane ? laneInterface()->window() : nullptr; }
    QAccessibleInterface *parent() const override { return m_lane ? laneInterface() : nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? AudioClipLane::partHelp(m_part) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!m_lane)
            return {};
        const QRect local = m_lane->partRect(m_part).toAlignedRect();
        // The fractional rectangle is first rounded outwards to whole pixels, then its corner is
        // mapped from lane to screen coordinates, which accessibility clients expect. An empty
        // part gives a null rectangle, so it can't be hit.
        return local.isEmpty() ? QRect() : QRect(m_lane->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        return m_part == AudioClipLane::Part::bar || m_part == AudioClipLane::Part::window ? QAccessible::Grip
                                                                                            : QAccessible::Slider;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // A part with an empty rectangle, such as the window while no song bar shows, counts as
        // invisible even though its interface stays registered.
        state.invisible = !m_lane || !m_lane->isVisible() || m_lane->partRect(m_part).isEmpty();
        return state;
    }

private:
    // Qt caches one interface per object, so this finds the lane's existing element and parent()
    // keeps returning the same one.
    QAccessibleInterface *laneInterface() const { return QAccessible::queryAccessibleInterface(m_lane.data()); }

    QPointer<AudioClipLane> m_lane;
    AudioClipLane::Part m_part;
};

/// The lane: its own widget's element with the painted parts after its child widgets.
class LaneAccessible final : public QAccessibleWidget {
public:
    // Registering hands each part to Qt's cache, which owns it from then on; the element keeps ids
    // rather than pointers and looks the parts up when needed.
    explicit LaneAccessible(AudioClipLane *lane) : QAccessibleWidget(lane, QAccessible::Grouping)
    {
        for (size_t index = 0; index < parts.size(); ++index)
            m_parts[index] = QAccessible::registerAccessibleInterface(new PartAccessible(lane, parts[index]));
    }
    ~LaneAccessible() override
    {
        // The parts have no QObject whose destruction would clear them from the cache, so they are
        // removed here by id.
        for (const QAccessible::Id id : m_parts)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return QAccessibleWidget::childCount() + shownParts(); }
    QAccessibleInterface *child(int index) const override
    {
        // Child widgets keep their usual indices and the parts follow. With 5 child widgets and
        // the window showing, indices 5 to 8 are the parts; index 7 gives m_parts[2], the end
        // handle.
        const int own = QAccessibleWidget::childCount();
        if (index >= own && index < own + shownParts())
            return QAccessible::accessibleInterface(m_parts[size_t(index - own)]);
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Must mirror the numbering in child(): the part's position plus the count of child
        // widgets.
        for (int index = 0; index < shownParts(); ++index)
            if (QAccessible::accessibleInterface(m_parts[size_t(index)]) == child)
                return QAccessibleWidget::childCount() + index;
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The handles lie over the bar, as for the pointer.
        for (const int index : {2, 1, 0, 3}) {
            // Index 3 is the window, which is skipped while it is not a child, so the hit test
            // agrees with childCount().
            if (index >= shownParts())
                continue;
            QAccessibleInterface *part = QAccessible::accessibleInterface(m_parts[size_t(index)]);
            if (part && part->rect().contains(x, y))
                return part;
        }
        return QAccessibleWidget::childAt(x, y);
    }

    const std::array<QAccessible::Id, parts.size()> &partIds() const { return m_parts; }

private:
    /// The window is a child only while the song bar shows.
    int shownParts() const
    {
        // The cast holds because the constructor takes nothing but an AudioClipLane.
        auto *lane = static_cast<AudioClipLane *>(widget());
        return lane->partRect(AudioClipLane::Part::window).isEmpty() ? 3 : 4;
    }

    std::array<QAccessible::Id, parts.size()> m_parts{};
};

// Qt offers an object's class names to the factories; returning null for a foreign class lets Qt
// go on to other factories and its defaults.
QAccessibleInterface *laneFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(AudioClipLane::staticMetaObject.className()))
        if (auto *lane = qobject_cast<AudioClipLane *>(object))
            return new LaneAccessible(lane);
    return nullptr;
}

} // namespace

namespace AudioClipLaneAccessible {

void install()
{
    // A function-local static is initialised once, which keeps repeated calls from installing the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(laneFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void partsMoved(AudioClipLane *lane)
{
    if (!QAccessible::isActive())
        return;
    auto *element = dynamic_cast<LaneAccessible *>(QAccessible::queryAccessibleInterface(lane));
    if (!element)
        return;
    // The window's id is included even while it is hidden. Each event is built from the interface,
    // since a part has no object to name as its source.
    for (const QAccessible::Id id : element->partIds()) {
        if (QAccessibleInterface *part = QAccessible::accessibleInterface(id)) {
            QAccessibleEvent moved(part, QAccessible::LocationChanged);
            QAccessible::updateAccessibility(&moved);
        }
    }
}

} // namespace AudioClipLaneAccessible
