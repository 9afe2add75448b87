/*
 * Edits time ranges over a clip, with a preview, a track and a row of controls that all work on
 * one state: the ranges and active id in `m_spec`, and `m_playhead`. Track drags, buttons and
 * typed times change that state, then edited() redraws from it and reports to the owner;
 * setRanges() and setSource() bring state in from outside without reporting. The player lives only
 * while the widget is shown. `m_playhead` outlasts it, so a new player takes up where the last one
 * stopped.
 */
#include "UI/Components/VideoScrubber.h"

#include "UI/Components/Filmstrip.h"
#include "UI/Components/HeroPlayerController.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/PlayerSurface.h"
#include "UI/Components/RemoveButton.h"
#include "UI/Components/ScrubberRules.h"
#include "UI/Components/ScrubberTrack.h"
#include "UI/Components/TimecodeField.h"
#include "UI/Components/Waveform.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "Util/Format.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int previewMaxHeight = 400;
// Small enough that a note over the scrubber and the GIF's preview card under it still leave the timeline and
// the controls in sight in the smallest window; a 16:9 picture this high still shows what the clip is.
constexpr int previewMinHeight = 64;

/// The video preview: the thumbnail, with the player's frames over it once there is a player, aspect-fit
/// in the full width and at most 400 high. It asks for the picture's height at its width but takes what the
/// stage has left below that, so the timeline and the controls under it stay in sight in a short window.
class VideoPreview final : public QWidget {
public:
    VideoPreview(double aspect, QWidget *parent) : QWidget(parent), m_aspect(aspect)
    {
        m_frame = new QWidget(this);
        m_frame->setLayout(new QGridLayout);
        m_frame->layout()->setContentsMargins(0, 0, 0, 0);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setMaximumHeight(previewMaxHeight);
    }
    QWidget *frame() const { return m_frame; }
    // Every layer shares the grid's one cell, so they overlap; raising each as it is added makes
    // the order of the calls the stacking order, last on top.
    void addLayer(QWidget *layer, Qt::Alignment alignment = {})
    {
        static_cast<QGridLayout *>(m_frame->layout())->addWidget(layer, 0, 0, alignment);
        layer->raise();
    }
    QSize sizeHint() const override
    {
        // Until the first resize gives a real width, 600 stands in for it. At 16:9, a width of 480
        // asks for 270, while 1280 would ask for 720 and is held to 400.
        const int width = m_laidOutWidth > 0 ? m_laidOutWidth : 600;
        return {600, std::min(previewMaxHeight, int(std::lround(width / m_aspect)))};
    }
    QSize minimumSizeHint() const override { return {0, previewMinHeight}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // Only the proportion of the 1000-high size matters: it is scaled to the largest fit. A
        // 16:9 picture in a 1000 × 400 area becomes 711 × 400, and the next line centres it.
        const QSize fitted = QSizeF(m_aspect * 1000, 1000).scaled(QSizeF(size()), Qt::KeepAspectRatio).toSize();
        m_frame->setGeometry(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, fitted, rect()));
        // The wanted height follows the width; the width never follows the height, so this settles at once.
        if (width() != m_laidOutWidth) {
            m_laidOutWidth = width();
            updateGeometry();
        }
    }

private:
    double m_aspect;
    QWidget *m_frame;
    int m_laidOutWidth = 0;
};

/// The audio preview: a dark gradient with the file's waveform.
class AudioPreview final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0x2A, 0x1A, 0x2E));
        gradient.setColorAt(1, QColor(0x14, 0x15, 0x18));
        painter.fillPath(pv::shape::rounded(rect(), 18), gradient);
    }
};

/// The audio track's background: the waveform on the inset glass fill.
class WaveTrack final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), pv::color(this, Palette::glass2));
    }
};

// Makes a push button for the control rows. Auto-default is off so that, inside a dialog, Return
// in a time field commits the time without also pressing one of these buttons.
QPushButton *button(const QString &text, const char *name, const QString &help, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(help);
    button->setAutoDefault(false);
    return button;
}

// Makes a label that keeps its full text: no eliding, and a fixed horizontal policy, so a narrow
// row takes space from elsewhere.
pv::Label *secondary(const QString &text, QWidget *parent)
{
    auto *label = new pv::Label(text, pv::TypeToken::secondary, parent);
    label->setElide(Qt::ElideNone);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

} // namespace

VideoScrubber::VideoScrubber(Services services, Spec spec, QWidget *parent)
    : QWidget(parent), m_services(services), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("videoScrubber"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_previewHost = new QWidget(this);
    m_previewHost->setLayout(new QVBoxLayout);
    m_previewHost->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_previewHost);

    m_trackHost = new QWidget(this);
    m_trackHost->setFixedHeight(int(std::lround(m_spec.trackHeight)));
    auto *trackLayout = new QGridLayout(m_trackHost);
    trackLayout->setContentsMargins(0, 0, 0, 0);
    m_track = new ScrubberTrack({[this](double seconds) { seek(seconds); },
                                 [this](const QUuid &id) {
                                     // Choosing another range counts as an edit although no time
                                     // changes, because the owner also keeps the active id and
                                     // hears of it only through edited().
                                     m_spec.activeId = id;
                                     edited();
                                 },
                                 [this](bool isStart, double seconds) {
                                     if (isStart)
                                         setActiveStart(seconds);
                                     else
                                         setActiveEnd(seconds);
                                     seek(seconds); // the playhead follows the pointer, not the held-back edge
                                 }},
                                m_spec.handleWidth, m_trackHost);
    trackLayout->addWidget(m_track, 0, 0);
    column->addWidget(m_trackHost);

    // The order matters: buildPreview() raises the track made above, and refresh() writes to the
    // track, the time label, the fields and the buttons, so it needs all of them to exist.
    column->addWidget(buildControls());
    buildPreview();
    refresh();
}

// Runs before QWidget deletes the children, so the player is taken off its surface and
// disconnected while both are still there.
VideoScrubber::~VideoScrubber() { tearDownPlayer(); }

QWidget *VideoScrubber::buildControls()
{
    auto *controls = new QWidget(this);
    auto *rows = new QVBoxLayout(controls);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);

    auto *first = new QHBoxLayout;
    first->setSpacing(12);
    m_play = button({}, "videoScrubber.play", {}, controls);
    connect(m_play, &QPushButton::clicked, this, [this] { togglePlay(); });
    m_time = secondary({}, controls);
    m_time->setObjectName(QStringLiteral("videoScrubber.time"));
    m_time->setMonoDigits(true);
    auto *setStart = button(QStringLiteral("Set start"), "videoScrubber.setStart",
                            QStringLiteral("Set the start of the active range to the playhead (I)"), controls);
    auto *setEnd = button(QStringLiteral("Set end"), "videoScrubber.setEnd",
                          QStringLiteral("Set the end of the active range to the playhead (O)"), controls);
    // The playhead is read when the button is clicked, so the edge goes to wherever playback or
    // the last seek has left it.
    connect(setStart, &QPushButton::clicked, this, [this] { setActiveStart(m_playhead); });
    connect(setEnd, &QPushButton::clicked, this, [this] { setActiveEnd(m_playhead); });
    // Plain keys: a focused text field takes its typing first, so I and O still type there.
    connect(new QShortcut(QKeySequence(Qt::Key_I), setStart), &QShortcut::activated, setStart, &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_O), setEnd), &QShortcut::activated, setEnd, &QPushButton::click);
    first->addWidget(m_play);
    first->addWidget(m_time);
    first->addSpacing(12);
    first->addStretch();
    first->addWidget(setStart);
    first->addWidget(setEnd);
    rows->addLayout(first);

    auto *second = new QHBoxLayout;
    second->setSpacing(12);
    // Makes a label and its time field as one pair, adds it to the second row and returns the
    // field. It captures this function's locals by reference, so it must not be kept beyond this
    // call.
    const auto field = [&](const QString &label, const char *name, std::function<void(double)> set) {
        auto *pair = new QHBoxLayout;
        pair->setSpacing(4);
        pair->addWidget(secondary(label, controls));
        auto *edit = new TimecodeField(std::move(set), controls);
        edit->setObjectName(QLatin1String(name));
        edit->setAccessibleName(label);
        pair->addWidget(edit);
        second->addLayout(pair);
        return edit;
    };
    m_start = field(QStringLiteral("Start"), "videoScrubber.start", [this](double s) { setActiveStart(s); });
    m_end = field(QStringLiteral("End"), "videoScrubber.end", [this](double s) { setActiveEnd(s); });
    second->addSpacing(12);
    second->addStretch();
    m_add = button(QStringLiteral("Add range"), "videoScrubber.add", QStringLiteral("Add another range from the playhead"),
                   controls);
    m_add->setIcon(pv::symbol(QStringLiteral("plus")));
    connect(m_add, &QPushButton::clicked, this, [this] { addRange(); });
    m_remove = button(QStringLiteral("Remove"), "videoScrubber.remove", QStringLiteral("Remove the active range"), controls);
    connect(m_remove, &QPushButton::clicked, this, [this] { removeActiveRange(); });
    second->addWidget(m_add);
    second->addWidget(m_remove);
    rows->addLayout(second);
    return controls;
}

// Builds the preview and the track's background for the current file kind, replacing those of the
// previous file. It reads `m_spec`, so the new source must be stored there first, and any player
// must already be torn down, as it is tied to the old surface.
void VideoScrubber::buildPreview()
{
    // Whatever showed the previous file goes first (deleteLater: one of its slots may be on the stack).
    if (m_preview) {
        m_preview->hide();
        m_preview->deleteLater();
    }
    if (m_trackBackground) {
        m_trackBackground->hide();
        m_trackBackground->deleteLater();
    }
    // Each kind sets only its own pointers below: audio leaves the surface and thumbnail null,
    // video leaves the preview waveform null. The other methods test for null instead of asking
    // for the kind, so a pointer left from the old file would send them to a widget about to be
    // deleted.
    m_surface = nullptr;
    m_thumbnail = nullptr;
    m_previewWave = nullptr;

    const bool audio = m_spec.kind == FileKind::audio;
    QWidget *removeParent = nullptr;
    if (audio) {
        auto *preview = new AudioPreview(m_previewHost);
        preview->setFixedHeight(180);
        auto *inside = new QGridLayout(preview);
        inside->setContentsMargins(24, 20, 24, 20);
        auto *wave = new Waveform(m_services.waveforms, m_spec.url, preview);
        wave->setTint(QColor(255, 255, 255, 140));
        inside->addWidget(wave, 0, 0);
        m_previewWave = wave;
        m_preview = preview;
        removeParent = preview;

        auto *background = new WaveTrack(m_trackHost);
        auto *padding = new QGridLayout(background);
        padding->setContentsMargins(0, 4, 0, 4);
        auto *trackWave = new Waveform(m_services.waveforms, m_spec.url, background);
        trackWave->setTint(pv::color(this, Palette::fg3));
        padding->addWidget(trackWave, 0, 0);
        m_trackBackground = background;
    } else {
        auto *preview = new VideoPreview(previewAspect(m_spec.pixelSize), m_previewHost);
        auto *thumbnail = new MediaThumbnail(m_services.thumbnails, {m_spec.url, m_spec.kind, 10}, preview->frame());
        thumbnail->setObjectName(QStringLiteral("videoScrubber.thumbnail"));
        preview->addLayer(thumbnail);
        m_thumbnail = thumbnail;
        m_surface = new PlayerSurface(preview->frame());
        // The surface lies over the thumbnail and only shows pictures; mouse events pass through
        // it as if it were not there.
        m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_surface->hide(); // until there is a player
        preview->addLayer(m_surface);
        // Once the player's frames cover the thumbnail, every new frame would repaint it underneath too.
        connect(m_surface, &PlayerSurface::frameShown, thumbnail, &QWidget::hide);
        m_preview = preview;
        removeParent = preview->frame();
        m_trackBackground = new Filmstrip(m_services.previewPool, m_spec.url, m_spec.duration, m_trackHost);
    }
    if (m_spec.onRemove) {
        auto *corner = new QWidget(removeParent);
        auto *padding = new QHBoxLayout(corner);
        padding->setContentsMargins(12, 12, 12, 12);
        auto *remove = new RemoveButton([this] {
            if (m_spec.onRemove)
                m_spec.onRemove();
        }, corner);
        remove->setObjectName(QStringLiteral("videoScrubber.removeFile"));
        remove->setToolTip(audio ? QStringLiteral("Remove this audio") : QStringLiteral("Remove this clip"));
        padding->addWidget(remove);
        // The cast relies on both possible parents having a grid layout: the audio preview itself,
        // or the video's frame. The alignment keeps the holder at its own size in the top right
        // corner, where without one it would cover the whole cell.
        static_cast<QGridLayout *>(removeParent->layout())->addWidget(corner, 0, 0, Qt::AlignTop | Qt::AlignRight);
        corner->raise();
    }
    m_previewHost->layout()->addWidget(m_preview);
    // The background is only a picture; presses on the track host are meant for the ScrubberTrack
    // in the same cell.
    m_trackBackground->setAttribute(Qt::WA_TransparentForMouseEvents);
    static_cast<QGridLayout *>(m_trackHost->layout())->addWidget(m_trackBackground, 0, 0);
    // A newly made child widget lies above its older siblings, so after each rebuild the track has
    // to be brought back over its background.
    m_track->raise();
}

// Width over height, always positive, so that sizeHint() can divide by it: 1080 × 1920 gives
// 0.5625. A missing size, or a side that is zero, negative or NaN, gives 16:9; the negated
// comparisons are what catch NaN.
double VideoScrubber::previewAspect(const std::optional<QSizeF> &pixelSize)
{
    if (!pixelSize || !(pixelSize->width() > 0) || !(pixelSize->height() > 0))
        return 16.0 / 9.0;
    return pixelSize->width() / pixelSize->height();
}

// Shows ranges that come from the owner. It does not call `onRangesChanged`, so the owner can call
// this in answer to that callback without starting a loop.
void VideoScrubber::setRanges(const QList<TrimSegment> &segments, const std::optional<QUuid> &activeId)
{
    m_spec.segments = segments;
    m_spec.activeId = activeId;
    refresh();
}

void VideoScrubber::setSource(const QUrl &url, FileKind kind, double duration, std::optional<QSizeF> pixelSize)
{
    // The same source again changes nothing, so an owner may pass it on every update without
    // losing the playhead or restarting the player.
    if (url == m_spec.url && kind == m_spec.kind && duration == m_spec.duration && pixelSize == m_spec.pixelSize)
        return;
    tearDownPlayer(); // the old file's player goes before the new one is made
    m_spec.url = url;
    m_spec.kind = kind;
    m_spec.duration = duration;
    m_spec.pixelSize = pixelSize;
    // Reset before a player can be made, because attachPlayer() sends the new player to this
    // position. The ranges are left as they are; setRanges() replaces them.
    m_playhead = 0;
    buildPreview();
    // A hidden scrubber waits: showEvent() makes the player later.
    if (isVisible())
        setUpPlayer();
    refresh();
}

bool VideoScrubber::isPlaying() const { return m_player && m_player->isPlaying(); }

bool VideoScrubber::hasPlayer() const { return !m_player.isNull(); }

std::optional<int> VideoScrubber::activeIndex() const
{
    return ScrubberRules::activeIndex(m_spec.segments, m_spec.activeId);
}

// Moves the playhead and pauses any player. Without a player the position is still kept, and the
// next one starts from it.
void VideoScrubber::seek(double seconds)
{
    const double duration = std::max(0.0, m_spec.duration);
    // With a duration of 10, 12 becomes 10 and -1 becomes 0. NaN needs its own case because clamp
    // would hand it back unchanged, and the line above keeps the upper bound from falling below
    // the lower one.
    m_playhead = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, duration);
    if (m_player)
        m_player->scrub(m_playhead); // seeks exactly and pauses
    refreshPlayhead();
    refreshPlayButton();
}

void VideoScrubber::togglePlay()
{
    if (!m_player)
        return;
    // Play at the end starts over, as there would be nothing left to play. With a duration of 10,
    // a playhead at 9.96 goes back to 0, while one at 9.90 plays on.
    if (!m_player->isPlaying() && m_playhead >= m_spec.duration - 0.05)
        seek(0);
    m_player->togglePlay();
    refresh();
}

void VideoScrubber::setActiveStart(double seconds)
{
    // The id is looked up on each edit, as the list may have changed since the last one. Without
    // an active range nothing is changed or reported.
    const std::optional<int> active = activeIndex();
    if (!active)
        return;
    ScrubberRules::setActiveStart(m_spec.segments, active, seconds, m_spec.minLength);
    edited();
}

void VideoScrubber::setActiveEnd(double seconds)
{
    const std::optional<int> active = activeIndex();
    if (!active)
        return;
    // Unlike the start edge, the end is also given the duration, the limit on its far side.
    ScrubberRules::setActiveEnd(m_spec.segments, active, seconds, m_spec.duration, m_spec.minLength);
    edited();
}

void VideoScrubber::addRange()
{
    const TrimSegment range = ScrubberRules::rangeFrom(m_playhead, m_spec.duration, m_spec.minLength);
    // The new range goes last whatever its time, so the list is in order of adding, not of time.
    // Making it active lets the next edit of an edge apply to it.
    m_spec.segments.append(range);
    m_spec.activeId = range.id;
    edited();
}

void VideoScrubber::removeActiveRange()
{
    if (!activeIndex())
        return;
    // One call works on the list and returns the id to make active next, so the list and the id
    // change together before anyone is told.
    m_spec.activeId = ScrubberRules::removeActive(m_spec.segments, m_spec.activeId);
    edited();
}

// Every edit made in this widget ends here. The widget is brought up to date first and the owner
// is told last, so a setRanges() call from inside the callback meets a finished state and nothing
// here overwrites it.
void VideoScrubber::edited()
{
    refresh();
    if (m_spec.onRangesChanged)
        m_spec.onRangesChanged(m_spec.segments, m_spec.activeId);
}

void VideoScrubber::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setUpPlayer();
}

void VideoScrubber::hideEvent(QHideEvent *event)
{
    // The player goes, and with it the open file, but `m_playhead` stays for the next show. The
    // refresh then turns a Pause button back to Play.
    tearDownPlayer();
    refresh();
    QWidget::hideEvent(event);
}

void VideoScrubber::setUpPlayer()
{
    // At most one player at a time, and only for a regular file on disk; otherwise the thumbnail
    // or waveform stays and togglePlay() does nothing.
    if (m_player || !m_spec.url.isLocalFile() || !QFileInfo(m_spec.url.toLocalFile()).isFile())
        return;
    // Made as soon as the view shows: the player opens the file and decodes its first frame now, so that
    // pressing play only starts it.
    attachPlayer(new HeroPlayerController(m_spec.url, m_spec.duration, this));
}

// Takes over a player made elsewhere, with the picture it last showed. Ownership passes here in
// either case: if this scrubber already has a player, the one handed in is torn down and deleted.
// Null is ignored.
void VideoScrubber::adoptPlayer(HeroPlayerController *player, const QVideoFrame &shown)
{
    if (!player)
        return;
    if (m_player) {
        player->tearDown();
        player->deleteLater();
        return;
    }
    player->setParent(this);
    attachPlayer(player);
    // A paused player sends no picture to a new surface until it moves.
    if (m_surface && shown.isValid())
        m_surface->videoSink()->setVideoFrame(shown);
}

void VideoScrubber::attachPlayer(HeroPlayerController *player)
{
    m_player = player;
    // Brings the player to this scrubber's position, which also pauses it. It comes before the
    // connections, so signals sent during the call do not come back here.
    m_player->scrub(m_playhead);
    connect(m_player, &HeroPlayerController::playheadChanged, this, [this] {
        // Only playback moves the playhead from the player; seeks set it here first.
        if (m_player && m_player->isPlaying()) {
            // The player's clock may run slightly past the stated duration: 10.02 in a clip of 10
            // is shown as 10.
            m_playhead = std::min(m_player->playhead(), m_spec.duration);
            refreshPlayhead();
        }
    });
    connect(m_player, &HeroPlayerController::isPlayingChanged, this, &VideoScrubber::refreshPlayButton);
    // Audio has no surface; its player is only heard.
    if (m_surface) {
        m_surface->setController(m_player);
        m_surface->show();
    }
}

// Takes the player away and puts the thumbnail back, which the first frame had hidden. It does not
// update the play button, so callers that keep the widget follow it with refresh(). Calling it
// without a player does nothing.
void VideoScrubber::tearDownPlayer()
{
    if (!m_player)
        return;
    if (m_surface) {
        m_surface->setPlayer(nullptr);
        m_surface->hide();
    }
    if (m_thumbnail)
        m_thumbnail->show();
    m_player->tearDown();
    // deleteLater() keeps the object alive until the event loop runs again; disconnecting now
    // stops late signals from reaching this widget, and clearing the pointer lets a new player be
    // made at once.
    disconnect(m_player, nullptr, this, nullptr);
    m_player->deleteLater();
    m_player = nullptr;
}

// Writes the whole state to the child widgets and changes none of it, so it can be called after
// any change, however small.
void VideoScrubber::refresh()
{
    const std::optional<int> active = activeIndex();
    m_track->setDuration(m_spec.duration);
    m_track->setRanges(m_spec.segments, active);
    refreshPlayhead();
    refreshPlayButton();

    for (TimecodeField *field : {m_start, m_end}) {
        field->setEnabled(active.has_value());
        const TrimSegment *range = active ? &m_spec.segments.at(*active) : nullptr;
        // Without an active range both fields are disabled and go to zero.
        field->setSeconds(range ? (field == m_start ? range->start : range->end) : 0.0);
    }
    m_add->setVisible(m_spec.allowsMultipleRanges);
    // Remove needs at least two ranges, so the button cannot take away the last one.
    m_remove->setVisible(m_spec.allowsMultipleRanges && m_spec.segments.size() >= 2 && active.has_value());
}

void VideoScrubber::refreshPlayhead()
{
    m_track->setPlayhead(m_playhead);
    m_time->setText(Format::timecode(m_playhead) + QStringLiteral(" / ") + Format::timecode(m_spec.duration));
    // The waveform takes a fraction: 2.5 of 10 seconds is 0.25. An unknown, zero duration gives 0
    // instead of a division by zero.
    if (m_previewWave)
        m_previewWave->setProgress(m_spec.duration > 0 ? m_playhead / m_spec.duration : 0.0);
}

void VideoScrubber::refreshPlayButton()
{
    const bool playing = isPlaying();
    // Seeks come here many times during a drag, so the icon and texts are set only when the state
    // differs from the one last shown.
    if (m_playShowsPause == playing)
        return;
    m_playShowsPause = playing;
    m_play->setIcon(pv::symbol(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill")));
    m_play->setToolTip(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    m_play->setAccessibleName(m_play->toolTip());
}
