/*
 * Shows a player's position and steers it. The controller's playhead, duration and playing signals
 * all lead to refresh(), which updates the button, the accessibility texts and the painting. Input
 * goes the other way: a click toggles play, and a press or drag on the scrubber passes through
 * scrubTo() to the controller. The scrubber stores no position of its own; its knob moves once the
 * playhead read back from the controller has changed.
 */
#include "UI/Stage/TransportBar.h"

#include "UI/Components/HeroPlayerController.h"
#include "UI/Stage/StagePaint.h"

#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Util/Format.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>

namespace {

QFont readoutFont() { return StagePaint::font(11.5, QFont::DemiBold); }

} // namespace

class TransportBar::PlayButton final : public QAbstractButton {
public:
    explicit PlayButton(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("transportBar.play"));
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }
    // Set by TransportBar::refresh(), which repaints the button afterwards.
    bool playing = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(pv::shape::rounded(rect(), 10), pv::white(0.14));
        const QPixmap glyph = pv::symbolPixmap(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                                               13, Qt::white, devicePixelRatioF());
        painter.drawPixmap(QPointF((width() - 13) / 2.0, (height() - 13) / 2.0), glyph);
    }
};

class TransportBar::Scrubber final : public QWidget {
public:
    explicit Scrubber(TransportBar *bar) : QWidget(bar), m_bar(bar)
    {
        setObjectName(QStringLiteral("transportBar.scrubber"));
        setAccessibleName(QStringLiteral("Scrubber"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { seek(event); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // In a move event `button()` is always none; `buttons()` tells whether the drag is still
        // held.
        if (event->buttons() & Qt::LeftButton)
            seek(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        // The clamp keeps fill and knob on the track when the playhead runs past the total. At 200
        // px and a fraction of 0.25 the fill is 50 px wide and the knob spans 48.5 to 51.5.
        const double f = std::clamp(m_bar->playhead() / m_bar->total(), 0.0, 1.0);
        const double mid = height() / 2.0;
        painter.fillPath(pv::shape::capsule(QRectF(0, mid - 2, w, 4)), pv::white(0.22));
        if (f > 0)
            painter.fillPath(pv::shape::capsule(QRectF(0, mid - 2, f * w, 4)), Palette::emberTop);
        const QRectF knob(f * w - 1.5, mid - 13, 3, 26);
        painter.fillPath(pv::shape::rounded(knob.translated(0, 1), 1.5), QColor(0, 0, 0, 60));
        painter.fillPath(pv::shape::rounded(knob, 1.5), Qt::white);
    }

private:
    void seek(QMouseEvent *event)
    {
        m_bar->scrubTo(event->position().x(), width());
        event->accept();
    }
    TransportBar *m_bar;
};

TransportBar::TransportBar(HeroPlayerController *controller, double duration, QWidget *parent)
    : QWidget(parent), m_duration(duration), m_play(new PlayButton(this)), m_scrubber(new Scrubber(this))
{
    setObjectName(QStringLiteral("transportBar"));
    setFixedHeight(barHeight);
    connect(m_play, &QAbstractButton::clicked, this, [this] {
        if (m_controller)
            m_controller->togglePlay();
    });
    // Last, because it ends in refresh(), which uses the button and the scrubber.
    setController(controller);
}

void TransportBar::setController(HeroPlayerController *controller)
{
    // Without this a replaced controller would go on triggering refreshes, and setting the same
    // one twice would double them. Disconnecting a connection that was never made does nothing.
    for (QMetaObject::Connection &connection : m_connections)
        disconnect(connection);
    m_controller = controller;
    if (controller) {
        m_connections[0] = connect(controller, &HeroPlayerController::playheadChanged, this, &TransportBar::refresh);
        m_connections[1] = connect(controller, &HeroPlayerController::durationChanged, this, &TransportBar::refresh);
        m_connections[2] = connect(controller, &HeroPlayerController::isPlayingChanged, this, &TransportBar::refresh);
    }
    refresh();
}

double TransportBar::playhead() const { return m_controller ? m_controller->playhead() : 0.0; }

double TransportBar::total() const
{
    if (m_controller)
        return m_controller->duration();
    // Without a controller, a probed duration that is zero, negative or not finite becomes 0.001,
    // which keeps the scrubber from dividing by zero.
    return std::isfinite(m_duration) ? std::max(m_duration, 0.001) : 0.001;
}

QString TransportBar::readoutText() const
{
    return Format::duration(playhead()) + QStringLiteral(" / ") + Format::duration(total());
}

void TransportBar::scrubTo(double x, double width)
{
    if (!m_controller || width <= 0)
        return;
    const double duration = m_controller->duration();
    // At x 50 of 200 over 60 s this seeks to 15 s; a drag past either end is held to 0 or the
    // duration.
    m_controller->scrub(std::min(duration, std::max(0.0, x / width * duration)));
}

void TransportBar::refresh()
{
    const bool playing = m_controller && m_controller->isPlaying();
    m_play->playing = playing;
    m_play->setAccessibleName(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    m_scrubber->setAccessibleDescription(Format::timecode(playhead()));
    // Playhead changes that leave the readout's text the same are not announced to assistive
    // technology.
    if (const QString readout = readoutText(); readout != m_readout) {
        m_readout = readout;
        paintedTextChanged(this);
    }
    m_play->update();
    m_scrubber->update();
    update();
}

QRectF TransportBar::readoutRect() const
{
    // Measured on a fixed sample, not the current text, so the scrubber's width does not jump as
    // the digits change.
    const double w = QFontMetricsF(readoutFont()).horizontalAdvance(QStringLiteral("00:00 / 00:00")) + 2;
    return {width() - 8 - w, 0, w, double(barHeight)};
}

void TransportBar::resizeEvent(QResizeEvent *)
{
    m_play->move(8, (barHeight - 32) / 2);
    const QRectF readout = readoutRect();
    const int left = 8 + 32 + 10;
    // In a 320-px bar with an 80-px readout the text starts at 232, so the scrubber runs from 50
    // to 222. A bar too narrow for it gives width 0, not a negative one.
    m_scrubber->setGeometry(left, 0, std::max(0, int(readout.left()) - 10 - left), barHeight);
}

void TransportBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    StagePaint::paintMediaGlass(painter, rect(), 16);
    painter.setFont(readoutFont());
    painter.setPen(pv::white(0.85));
    painter.drawText(readoutRect(), Qt::AlignRight | Qt::AlignVCenter, readoutText());
}
