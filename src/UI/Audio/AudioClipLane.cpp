/*
 * Draws and edits one audio clip against the length of the video. Layout widgets hold the header
 * and reserve the places where the lane paints its bars, and ClipLaneRules turns the clip into
 * pixel spans and pointer movement into changed clips. Painting, hit-testing and the repaint area
 * all go through partRect, which reads shown(), so they follow the drag's copy while there is one.
 * A press picks a part, moves build the drag copy from a fixed base, and the release commits it;
 * refresh brings labels, tooltips and painting in line after each change.
 */
#include "UI/Audio/AudioClipLane.h"

#include "UI/Audio/AudioClipLaneAccessible.h"
#include "UI/Audio/AudioClipLaneRules.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Button.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Util/Format.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double songBarHeight = 18;

// Hands the symbol back through `view` so that the caller can tint it later. The symbol's own
// accessible name is left empty; setHelp names the button instead.
pv::Button *symbolButton(const QString &symbol, const QString &objectName, pv::SymbolView *&view, QWidget *parent)
{
    auto *button = new pv::Button(parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(4, 4, 4, 4);
    view = new pv::SymbolView(symbol, 16, Palette::secondaryLabel, button);
    view->setAccessibleName(QString());
    row->addWidget(view);
    return button;
}

void setHelp(QWidget *widget, const QString &help)
{
    pv::setPlainToolTip(widget, help);
    widget->setAccessibleName(help);
}

// A place in the lane's layout where the lane paints; it takes no clicks, so presses reach the lane.
QWidget *paintArea(double height, QWidget *parent)
{
    auto *area = new QWidget(parent);
    area->setAttribute(Qt::WA_TransparentForMouseEvents);
    area->setFixedHeight(int(height));
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return area;
}

void drawBar(QPainter &painter, const QWidget *widget, const QRectF &rect, double radius)
{
    painter.setBrush(pv::color(widget, Palette::accentSubtle));
    painter.setPen(QPen(Palette::accent, 1.5));
    // Half of the 1.5 px pen falls on each side of the outline, so the inset of 0.75 keeps the
    // stroke inside `rect`.
    painter.drawRoundedRect(rect.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
}

} // namespace

// A duration of zero or less is raised to 0.001, here and in setVideoDuration, so the rules get a
// length above zero to scale by.
AudioClipLane::AudioClipLane(const AudioClip &clip, double videoDur, std::function<void(const AudioClip &)> onEdit,
                             std::function<void()> onRemove, QWidget *parent)
    : QWidget(parent), m_clip(clip), m_videoDur(std::max(videoDur, 0.001)), m_onEdit(std::move(onEdit)),
      m_onRemove(std::move(onRemove))
{
    AudioClipLaneAccessible::install();
    setObjectName(QStringLiteral("audioClipLane"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *note = new pv::SymbolView(QStringLiteral("music.note"), 20, pv::Dyn{Palette::accent, Palette::accent}, this);
    note->setAccessibleName(QString());
    header->addWidget(note);
    m_name = new pv::Label({}, pv::TypeToken::secondary, this);
    m_name->setObjectName(QStringLiteral("audioClipLane.name"));
    m_name->setElide(Qt::ElideMiddle);
    header->addWidget(m_name, 1);
    header->addSpacing(8);
    m_length = new pv::Label({}, pv::TypeToken::secondary, this);
    m_length->setObjectName(QStringLiteral("audioClipLane.length"));
    m_length->setMonoDigits(true);
    m_length->setElide(Qt::ElideNone);
    pv::setPlainToolTip(m_length, QStringLiteral("How much plays over the video"));
    header->addWidget(m_length);
    m_loop = symbolButton(QStringLiteral("repeat"), QStringLiteral("audioClipLane.loop"), m_loopSymbol, this);
    connect(m_loop, &QAbstractButton::clicked, this, [this] { edit([](AudioClip &c) { c.loop = !c.loop; }); });
    header->addWidget(m_loop);
    m_fade = symbolButton(QStringLiteral("waveform.path"), QStringLiteral("audioClipLane.fade"), m_fadeSymbol, this);
    connect(m_fade, &QAbstractButton::clicked, this, [this] { edit([](AudioClip &c) { c.fade = !c.fade; }); });
    header->addWidget(m_fade);
    // symbolButton needs somewhere to put the symbol, but this one keeps its colour, so a local is
    // enough.
    pv::SymbolView *xmark = nullptr;
    m_remove = symbolButton(QStringLiteral("xmark"), QStringLiteral("audioClipLane.remove"), xmark, this);
    setHelp(m_remove, QStringLiteral("Remove this audio"));
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        if (m_onRemove)
            m_onRemove();
    });
    header->addWidget(m_remove);
    column->addLayout(header);

    m_track = paintArea(ClipLaneRules::laneHeight, this);
    column->addWidget(m_track);

    m_source = new QWidget(this);
    m_source->setObjectName(QStringLiteral("audioClipLane.source"));
    // This also covers the labels and the song area inside, so a press anywhere in the row reaches
    // the lane, which does its own hit-testing.
    m_source->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *source = new QVBoxLayout(m_source);
    source->setContentsMargins(0, 2, 0, 0);
    source->setSpacing(2);
    auto *sourceRow = new QHBoxLayout;
    sourceRow->setSpacing(8);
    auto *part = new pv::Label(QStringLiteral("Part of the song"), pv::TypeToken::secondary, m_source);
    part->setObjectName(QStringLiteral("audioClipLane.partOfSong"));
    sourceRow->addWidget(part);
    sourceRow->addStretch(1);
    m_range = new pv::Label({}, pv::TypeToken::secondary, m_source);
    m_range->setObjectName(QStringLiteral("audioClipLane.range"));
    m_range->setMonoDigits(true);
    m_range->setElide(Qt::ElideNone);
    sourceRow->addWidget(m_range);
    source->addLayout(sourceRow);
    m_song = paintArea(songBarHeight, m_source);
    source->addWidget(m_song);
    column->addWidget(m_source);
    refresh();
}

// Setting the same clip again does nothing unless a drag is on, in which case the drag is dropped.
// Clearing m_pressed makes further moves of the held button do nothing until the next press.
void AudioClipLane::setClip(const AudioClip &clip)
{
    if (clip == m_clip && !m_drag)
        return;
    m_clip = clip;
    m_drag.reset();
    m_base.reset();
    m_pressed.reset();
    refresh();
}

void AudioClipLane::setVideoDuration(double videoDur)
{
    m_videoDur = std::max(videoDur, 0.001);
    refresh();
}

QAbstractButton *AudioClipLane::loopButton() const { return m_loop; }
QAbstractButton *AudioClipLane::fadeButton() const { return m_fade; }
QAbstractButton *AudioClipLane::removeButton() const { return m_remove; }

QString AudioClipLane::partHelp(Part part)
{
    switch (part) {
    case Part::bar: return QStringLiteral("Drag to move · drag an edge to trim");
    case Part::startHandle: return QStringLiteral("Drag to trim the start");
    case Part::endHandle: return QStringLiteral("Drag to trim the end");
    case Part::window: return QStringLiteral("Drag to choose which part of the audio plays over the video");
    }
    return {};
}

double AudioClipLane::trackWidth() const
{
    // At least 1, so that a track not laid out yet still gives the rules a usable width.
    return std::max(1.0, double(m_track->width()));
}

QRectF AudioClipLane::trackRect() const
{
    return QRectF(m_track->geometry());
}

QRectF AudioClipLane::songRect() const
{
    // isHidden tells whether the row itself was hidden, unlike isVisible, which is also false
    // while a parent is not on screen. The geometry is therefore right before the lane is first
    // shown.
    if (m_source->isHidden())
        return {};
    // m_song's position is relative to m_source and has to be mapped into lane coordinates, which
    // painting and hit-testing use.
    return QRectF(QRect(m_source->mapTo(this, m_song->pos()), m_song->size()));
}

QRectF AudioClipLane::partRect(Part part) const
{
    const QRectF track = trackRect();
    // The span counts from the track's left edge, so the track's own offset in the lane is added.
    const auto [left, width] = ClipLaneRules::barSpan(shown(), m_videoDur, trackWidth());
    const QRectF bar(track.left() + left, track.top(), width, track.height());
    const double inset = 4;
    switch (part) {
    case Part::bar: return bar;
    case Part::startHandle:
        return QRectF(bar.left(), bar.top() + inset, ClipLaneRules::handleWidth, bar.height() - 2 * inset);
    case Part::endHandle:
        return QRectF(bar.right() - ClipLaneRules::handleWidth, bar.top() + inset, ClipLaneRules::handleWidth,
                      bar.height() - 2 * inset);
    case Part::window: {
        const QRectF song = songRect();
        if (song.isEmpty())
            return {};
        const auto [start, span] = ClipLaneRules::windowSpan(shown(), m_videoDur, song.width());
        return QRectF(song.left() + start, song.top(), span, song.height());
    }
    }
    return {};
}

std::optional<AudioClipLane::Part> AudioClipLane::partAt(const QPointF &point) const
{
    const double slop = ClipLaneRules::handleSlop;
    // The end handle is tried first: where a short bar makes the two grab areas overlap, the press
    // trims the end. The bar comes after both, because the handles lie on top of it and it would
    // otherwise take their presses.
    for (const Part handle : {Part::endHandle, Part::startHandle})
        if (partRect(handle).adjusted(-slop, -slop, slop, slop).contains(point))
            return handle;
    for (const Part part : {Part::bar, Part::window})
        if (partRect(part).contains(point))
            return part;
    return std::nullopt;
}

// Changes a copy and hands it to the owner; m_clip stays as it is. The button's look follows when
// the owner passes the clip back through setClip.
void AudioClipLane::edit(const std::function<void(AudioClip &)> &change)
{
    AudioClip next = m_clip;
    change(next);
    if (m_onEdit)
        m_onEdit(next);
}

void AudioClipLane::refresh()
{
    // The length, the range and the source row follow the drag, while the name and the two toggles
    // are read from the committed clip.
    const AudioClip &now = shown();
    m_name->setText(m_clip.name);
    pv::setPlainToolTip(m_name, m_clip.name);
    setAccessibleName(m_clip.name);
    m_length->setText(Format::duration(ClipLaneRules::timelineLength(now, m_videoDur)));
    const auto tint = [](pv::SymbolView *view, bool on) {
        view->setColor(on ? pv::Dyn{Palette::accent, Palette::accent} : Palette::secondaryLabel);
    };
    tint(m_loopSymbol, m_clip.loop);
    setHelp(m_loop, m_clip.loop ? QStringLiteral("Looping to fill the video — click to stop")
                                : QStringLiteral("Loop the audio to fill the video"));
    tint(m_fadeSymbol, m_clip.fade);
    setHelp(m_fade, m_clip.fade ? QStringLiteral("Fading out at the end — click to stop")
                                : QStringLiteral("Fade the audio out at the end"));
    const bool unused = ClipLaneRules::hasUnusedSong(now, m_videoDur);
    // Showing or hiding this row changes the layout, which is done later; event() then asks for
    // another repaint with the rows in their new places.
    m_source->setVisible(unused);
    m_range->setText(Format::duration(now.trimStart) + QStringLiteral(" – ") + Format::duration(now.trimEnd));
    AudioClipLaneAccessible::partsMoved(this);
    repaintParts();
}

void AudioClipLane::repaintParts()
{
    // Only where the clip was and is now: a drag repaints a bar's width, not the whole lane and the window's
    // layers under it. The labels repaint themselves.
    const QRect now = partsArea();
    // The old area is included so that the previous drawing is erased: a bar that moves from
    // 100–200 to 120–220 needs 100–220 repainted. Before the first call the stored rectangle is
    // null and adds nothing to the union.
    update(m_paintedParts.united(now));
    m_paintedParts = now;
}

QRect AudioClipLane::partsArea() const
{
    return partRect(Part::bar).united(songRect()).toAlignedRect().adjusted(-2, -2, 2, 2);
}

void AudioClipLane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The parts are placed in proportion to the width, so a resize moves them for assistive
    // technology although the clip is unchanged.
    AudioClipLaneAccessible::partsMoved(this);
}

bool AudioClipLane::event(QEvent *event)
{
    // The source row shows or hides in `refresh`, and a label's new text asks for a layout too; the layout has
    // moved the rows by now, and the window's place follows.
    if (event->type() == QEvent::LayoutRequest)
        repaintParts();
    return QWidget::event(event);
}

void AudioClipLane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AudioClip &now = shown();
    const QRectF track = trackRect();
    painter.setBrush(pv::color(this, Palette::groupedSurface));
    painter.setPen(QPen(pv::color(this, Palette::separator), 1));
    painter.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    const QRectF bar = partRect(Part::bar);
    drawBar(painter, this, bar, 6);
    const double length = ClipLaneRules::timelineLength(now, m_videoDur);
    if (now.fade && length > 0) {
        // The triangle runs from the top edge, where the ramp starts, down to the bar's bottom
        // right corner. With a fraction of 0.25, a bar 200 px wide gets a ramp over its last 50
        // px. The ramp never exceeds the bar, and the test above keeps a clip of no length from
        // being divided into.
        const double ramp = std::min(bar.width() * ClipLaneRules::fadeFraction(length), bar.width());
        QPainterPath triangle;
        triangle.moveTo(bar.right() - ramp, bar.top());
        triangle.lineTo(bar.right(), bar.top());
        triangle.lineTo(bar.right(), bar.bottom());
        triangle.closeSubpath();
        QColor fade = Palette::accent;
        fade.setAlphaF(0.25);
        // The clip path cuts the triangle to the bar's rounded corners. It has to be undone before
        // the handles, the texts and the song bar are painted, hence save and restore.
        painter.save();
        painter.setClipPath([&] {
            QPainterPath clip;
            clip.addRoundedRect(bar, 6, 6);
            return clip;
        }());
        painter.fillPath(triangle, fade);
        painter.restore();
    }
    // The symbol and the name inside the bar, between the handles.
    const QRectF inside = bar.adjusted(12, 0, -12, 0);
    const QPixmap symbol = pv::symbolPixmap(now.loop ? QStringLiteral("repeat") : QStringLiteral("music.note"), 20,
                                            Palette::accent, devicePixelRatioF());
    // A narrow bar loses its name first and then its symbol. The insets take 24 px, so the symbol
    // needs a bar over 44 px wide; the name starts another 24 px in and must have more than 8 px,
    // so it needs a bar over 56 px.
    if (inside.width() > 20) {
        painter.drawPixmap(QPointF(inside.left(), inside.center().y() - 10), symbol);
        const QRectF text = inside.adjusted(24, 0, 0, 0);
        if (text.width() > 8) {
            painter.setFont(m_name->font());
            painter.setPen(pv::color(this, Palette::secondaryLabel));
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                             painter.fontMetrics().elidedText(m_clip.name, Qt::ElideRight, int(text.width())));
        }
    }
    // Painted after the bar and its text, so the handles stay on top where a narrow bar leaves
    // little room.
    for (const Part handle : {Part::startHandle, Part::endHandle}) {
        const QRectF r = partRect(handle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::accent);
        painter.drawRoundedRect(r, 2, 2);
        painter.setBrush(QColor(255, 255, 255, 230));
        const double grip = ClipLaneRules::laneHeight * 0.4;
        painter.drawRoundedRect(QRectF(r.center().x() - 1, r.center().y() - grip / 2, 2, grip), 1, 1);
    }

    const QRectF song = songRect();
    if (!song.isEmpty()) {
        painter.setBrush(pv::color(this, Palette::groupedSurface));
        painter.setPen(QPen(pv::color(this, Palette::separator), 1));
        painter.drawRoundedRect(song.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        drawBar(painter, this, partRect(Part::window), 6);
    }
}

void AudioClipLane::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = partAt(event->position());
    m_pressAt = event->position();
    m_moving = false;
    // A press that hits no part is left unaccepted, so Qt offers it to the parent widget.
    event->setAccepted(m_pressed.has_value());
}

void AudioClipLane::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    const double dx = event->position().x() - m_pressAt.x();
    if (!m_moving) {
        // The distance counts both directions, though the edit uses dx alone. With a threshold of
        // 10 px, a move of 6 across and 8 down is exactly 10 and starts the drag with dx = 6. Once
        // started, it goes on even if the pointer returns to where it was pressed.
        if (std::hypot(dx, event->position().y() - m_pressAt.y()) < ClipLaneRules::dragThreshold)
            return;
        m_moving = true;
    }
    // dx is the whole distance since the press, so each move starts from the same base. Applied to
    // the previous drag copy instead, moves to 10 and then 15 px would add up to 25.
    if (!m_base)
        m_base = m_clip;
    const double width = trackWidth();
    switch (*m_pressed) {
    case Part::bar: m_drag = ClipLaneRules::moved(*m_base, dx, m_videoDur, width); break;
    case Part::startHandle: m_drag = ClipLaneRules::trimmedStart(*m_base, dx, m_videoDur, width); break;
    case Part::endHandle: m_drag = ClipLaneRules::trimmedEnd(*m_base, dx, m_videoDur, width); break;
    // The window lies on the song bar, so its movement is scaled by that bar's width and not by
    // the track's.
    case Part::window: m_drag = ClipLaneRules::slipped(*m_base, dx, m_videoDur, songRect().width()); break;
    }
    refresh();
}

void AudioClipLane::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The drag state is cleared and m_clip updated before the callback runs. If the owner answers
    // with setClip and the same clip, that call finds no drag and no difference and returns at
    // once. A plain click, or a drag that ends where it began, reports nothing.
    const std::optional<AudioClip> edited = m_drag;
    m_drag.reset();
    m_base.reset();
    m_pressed.reset();
    m_moving = false;
    if (edited && !(*edited == m_clip) && m_onEdit) {
        m_clip = *edited;
        m_onEdit(*edited);
    }
    // Needed without an edit too: the drag copy is gone, and the lane must show the committed clip
    // again.
    refresh();
}
