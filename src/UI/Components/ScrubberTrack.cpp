/*
 * Paints the timeline and turns pointer input into calls on the owner's actions. The setters store
 * what the owner passes in and ask for a repaint; painting, hit testing and the accessible handles
 * then work from the same ranges, active index, duration and width. A press chooses a drag mode,
 * which the move handler follows and the release handler ends. The track never edits a range
 * itself: a dragged edge moves on screen once the owner answers with setRanges.
 */
#include "UI/Components/ScrubberTrack.h"

#include "UI/Components/ScrubberRules.h"
#include "UI/Components/ScrubberTrackAccessible.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Shape.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

ScrubberTrack::ScrubberTrack(Actions actions, double handleWidth, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions)), m_handleWidth(handleWidth)
{
    // First: naming the track may already make its accessible element.
    ScrubberTrackAccessible::install();
    setObjectName(QStringLiteral("videoScrubber.track"));
    setAccessibleName(QStringLiteral("Timeline"));
    setCursor(Qt::PointingHandCursor);
}

void ScrubberTrack::setDuration(double duration)
{
    if (duration == m_duration)
        return;
    m_duration = duration;
    update();
}

void ScrubberTrack::setRanges(const QList<TrimSegment> &segments, std::optional<int> active)
{
    if (segments == m_segments && active == m_active)
        return;
    m_segments = segments;
    // Must be an index into the list stored with it, since handleRect and handleTime read that
    // entry without a check of their own.
    m_active = active;
    ScrubberTrackAccessible::handlesMoved(this);
    update();
}

void ScrubberTrack::setPlayhead(double seconds)
{
    if (seconds == m_playhead)
        return;
    // Only where the playhead was and where it goes: this runs on every tick while playing, and the track
    // and the film strip under it need not repaint whole.
    const QRect before = playheadArea();
    // The old area has to be read before this line, as playheadArea works from m_playhead.
    m_playhead = seconds;
    update(before.united(playheadArea()));
}

QRectF ScrubberTrack::playheadRect() const
{
    // Two wide and centred on its time: 30 s of 120 s on a track 400 wide covers 99 to 101.
    // Without a duration it stands where time 0 would.
    return QRectF(m_duration > 0 ? xFor(m_playhead) - 1 : -1, 0, 2, height());
}

QRect ScrubberTrack::playheadArea() const
{
    return playheadRect().toAlignedRect().adjusted(-2, 0, 2, 0); // with the antialiased outline
}

double ScrubberTrack::secondsAt(double x) const { return ScrubberRules::secondsAt(x, width(), m_duration); }

double ScrubberTrack::xFor(double seconds) const { return ScrubberRules::xFor(seconds, width(), m_duration); }

QRectF ScrubberTrack::handleRect(bool isStart) const
{
    if (!m_active)
        return {};
    const TrimSegment &range = m_segments.at(*m_active);
    const double centre = xFor(isStart ? range.start : range.end);
    // Reaches 5 above and 5 below the track. With a handle width of 12 and an edge at x = 100 it
    // spans 94 to 106.
    return QRectF(centre - m_handleWidth / 2, -5, m_handleWidth, height() + 10);
}

std::optional<double> ScrubberTrack::handleTime(bool isStart) const
{
    if (!m_active)
        return std::nullopt;
    const TrimSegment &range = m_segments.at(*m_active);
    return isStart ? range.start : range.end;
}

void ScrubberTrack::moveHandle(bool isStart, double seconds)
{
    if (m_active && m_actions.dragHandle)
        m_actions.dragHandle(isStart, seconds);
}

std::optional<int> ScrubberTrack::bandAt(QPointF point) const
{
    // The last band drawn is on top.
    for (int i = int(m_segments.size()) - 1; i >= 0; --i) {
        const TrimSegment &range = m_segments.at(i);
        const double left = xFor(range.start);
        // Uses the same left edge and width as the painted band, so what is hit is what is seen.
        const double width = ScrubberRules::stretchWidth(range.start, range.end, this->width(), m_duration);
        if (point.x() >= left && point.x() <= left + width)
            return i;
    }
    return std::nullopt;
}

void ScrubberTrack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    const double w = area.width();
    const QPainterPath outline = pv::shape::rounded(area, 6);
    // Keeps the dimming, bands, playhead and handles inside the rounded corners, including the
    // parts of a handle that reach past the track.
    painter.setClipPath(outline);

    // What no range covers is dimmed.
    const QList<TimeRange> covered = TrimOptions::merge(m_segments, m_duration);
    for (const TimeRange &gap : TrimOptions::complement(covered, m_duration))
        painter.fillRect(QRectF(xFor(gap.start), 0, ScrubberRules::stretchWidth(gap.start, gap.end, w, m_duration),
                                area.height()),
                         QColor(0, 0, 0, 128));

    for (int i = 0; i < m_segments.size(); ++i) {
        const TrimSegment &range = m_segments.at(i);
        const bool active = m_active == i;
        const double lineWidth = active ? 2 : 1;
        const QRectF band(xFor(range.start), 0, ScrubberRules::stretchWidth(range.start, range.end, w, m_duration),
                          area.height());
        QColor line = Palette::accent;
        if (!active)
            line.setAlphaF(0.35);
        painter.setPen(QPen(line, lineWidth));
        painter.setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so moving the path in by half the line width keeps the
        // whole line inside the band: 1 for the active band, 0.5 for the others.
        const double inset = lineWidth / 2;
        painter.drawPath(pv::shape::rounded(band.adjusted(inset, inset, -inset, -inset), 6));
    }

    // The playhead: a white capsule centred on its time.
    const QRectF playhead = playheadRect();
    painter.setPen(QPen(QColor(0, 0, 0, 89), 0.5));
    painter.setBrush(Qt::white);
    painter.drawPath(pv::shape::capsule(playhead));

    // The start handle is painted first, so the end handle covers it where they overlap, in the
    // order mousePressEvent tests them.
    for (const bool isStart : {true, false}) {
        const QRectF handle = handleRect(isStart);
        if (handle.isEmpty())
            continue;
        painter.setPen(Qt::NoPen);
        painter.fillPath(pv::shape::rounded(handle, 6), Palette::accent);
        QRectF grip(0, 0, 2, 0.4 * area.height());
        grip.moveCenter(QPointF(handle.center().x(), area.center().y()));
        painter.fillPath(pv::shape::capsule(grip), QColor(255, 255, 255, 230));
    }

    // The border comes last and without the clip, so it lies over everything else. The 0.5 inset
    // keeps its 1 wide line within the widget.
    painter.setClipping(false);
    painter.setPen(QPen(pv::color(this, Palette::separator), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(pv::shape::rounded(area.adjusted(0.5, 0.5, -0.5, -0.5), 6));
}

void ScrubberTrack::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF point = event->position();
    m_pressPosition = point;
    // Handles sit above the bands, the end handle above the start handle.
    if (handleRect(false).contains(point)) {
        m_drag = Drag::endHandle;
    } else if (handleRect(true).contains(point)) {
        m_drag = Drag::startHandle;
    } else if (const std::optional<int> band = bandAt(point); band && band != m_active) {
        // A click makes another range's band active; dragging from it scrubs.
        m_drag = Drag::pendingBand;
        // Returning here skips the move handler, so the press alone reports nothing. The release
        // activates the band, unless the pointer first travels the start-drag distance.
        m_pressedBand = *band;
        return;
    } else {
        m_drag = Drag::scrub;
    }
    // The press is handled as a first move: scrubbing seeks to the pressed point at once, and a
    // handle reports the pointer's time, not its own centre.
    mouseMoveEvent(event);
}

void ScrubberTrack::mouseMoveEvent(QMouseEvent *event)
{
    // While the button is held, x can lie outside the widget; secondsAt holds the time to
    // 0…duration.
    const double x = event->position().x();
    // Once this has turned into scrubbing it stays so, and moving back to the pressed point no
    // longer activates the band.
    if (m_drag == Drag::pendingBand
        && (event->position() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance())
        m_drag = Drag::scrub;
    switch (m_drag) {
    case Drag::scrub:
        if (m_actions.seek)
            m_actions.seek(secondsAt(x));
        break;
    case Drag::startHandle:
    case Drag::endHandle:
        if (m_actions.dragHandle)
            m_actions.dragHandle(m_drag == Drag::startHandle, secondsAt(x));
        break;
    case Drag::none:
    case Drag::pendingBand: break;
    }
}

void ScrubberTrack::mouseReleaseEvent(QMouseEvent *event)
{
    // The index dates from the press and the owner may have set other ranges since, so it is
    // checked against the present list.
    if (m_drag == Drag::pendingBand && m_pressedBand >= 0 && m_pressedBand < m_segments.size() && m_actions.activate)
        m_actions.activate(m_segments.at(m_pressedBand).id);
    m_drag = Drag::none;
    m_pressedBand = -1;
    QWidget::mouseReleaseEvent(event);
}
