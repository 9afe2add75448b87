/*
 * Shows a clip with its captions and keeps one playhead behind the player, the caption overlay,
 * the scrubber and the time texts. With a player, scrubs, seek requests and play clicks act on the
 * controller first and then end in `playheadMoved`, where the controller's own ticks arrive too.
 * That function stores the playhead, has `refreshControls` redraw from it and tells the owner
 * last. `PictureBox` stacks the picture's pieces over one aspect-fit area.
 */
#include "UI/Subtitles/SubtitlePreview.h"

#include "UI/Components/HeroPlayerController.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/PlayerSurface.h"
#include "UI/Components/RemoveButton.h"
#include "UI/Stage/PreviewChip.h"
#include "UI/Subtitles/CaptionOverlay.h"
#include "UI/Subtitles/SymbolTint.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Util/Format.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int sliderScale = 1000; // the scrubber counts milliseconds
constexpr double pictureRadius = 24;

/// The rounded picture box: the clip's thumbnail under the player's frames, both aspect-fit, the caption
/// over them, the time chip and the remove button in its top corners.
class PictureBox final : public QWidget {
public:
    PictureBox(double aspect, QWidget *parent) : QWidget(parent), m_aspect(aspect)
    {
        setObjectName(QStringLiteral("subtitlePreview.picture"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumHeight(120);
    }

    // Call this before the box gets its first resize event, which uses the pointers. Only `remove`
    // may be null: the preview makes no button when the spec has no `onRemove`.
    void place(QWidget *thumbnail, QWidget *surface, QWidget *overlay, QWidget *chip, QWidget *remove)
    {
        m_thumbnail = thumbnail;
        m_surface = surface;
        m_overlay = overlay;
        m_chip = chip;
        m_remove = remove;
    }

    // The largest rectangle of the clip's aspect that fits the box, centred. A 16:9 clip in an 800
    // by 600 box gives 800 by 450 at y = (600 - 450) / 2 = 75.
    QRect pictureRect() const
    {
        QSizeF size(m_aspect, 1);
        size.scale(QSizeF(rect().size()), Qt::KeepAspectRatio);
        const QRectF fitted(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        return fitted.toRect();
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QRect picture = pictureRect();
        m_thumbnail->setGeometry(picture);
        m_surface->setGeometry(picture);
        m_overlay->setGeometry(picture);
        m_chip->adjustSize();
        m_chip->move(picture.topLeft() + QPoint(14, 14));
        if (m_remove) {
            m_remove->adjustSize();
            m_remove->move(picture.right() - 14 - m_remove->width(), picture.top() + 14);
        }
    }

    // Black under the children, so it shows wherever the thumbnail and the player's frames leave
    // the rounded picture area uncovered.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(pictureRect()), pictureRadius, pictureRadius);
        painter.fillPath(path, QColor(0, 0, 0));
    }

private:
    double m_aspect;
    QWidget *m_thumbnail = nullptr;
    QWidget *m_surface = nullptr;
    QWidget *m_overlay = nullptr;
    QWidget *m_chip = nullptr;
    QWidget *m_remove = nullptr;
};

// Width over height, so a 1080 by 1920 clip gives 0.5625. An unknown size or a side of zero or
// less falls back to 16:9, which keeps the division valid.
double aspectOf(const std::optional<QSizeF> &pixelSize)
{
    if (pixelSize && pixelSize->width() > 0 && pixelSize->height() > 0)
        return pixelSize->width() / pixelSize->height();
    return 16.0 / 9.0;
}

} // namespace

SubtitlePreview::SubtitlePreview(ThumbnailCache &thumbnails, Spec spec, QWidget *parent)
    : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("subtitlePreview"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *box = new PictureBox(aspectOf(m_spec.pixelSize), this);
    // Made first, so it lies under the player: the box shows the clip until the player's frames arrive.
    m_thumbnail = new MediaThumbnail(thumbnails,
                                     {m_spec.url, FileKind::video, pictureRadius, MediaThumbnail::ContentMode::fill,
                                      Qt::AlignCenter, 320},
                                     box);
    m_thumbnail->setObjectName(QStringLiteral("subtitlePreview.thumbnail"));
    m_thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_surface = new PlayerSurface(box);
    m_surface->setObjectName(QStringLiteral("subtitlePreview.surface"));
    m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The caption is placed by the frame the player really shows; until there is one, the
    // overlay's whole rectangle stands in. The lambda reads `m_overlay` through `this` on each
    // call, since the pointer does not exist yet when the lambda is made.
    m_overlay = new CaptionOverlay([this] {
        const QRect frame = m_surface->frameRect();
        return frame.isEmpty() ? m_overlay->rect() : frame;
    }, box);
    m_chip = new PreviewChip(QString(), box);
    m_chip->setObjectName(QStringLiteral("subtitlePreview.chip"));
    RemoveButton *remove = nullptr;
    if (m_spec.onRemove) {
        remove = new RemoveButton(m_spec.onRemove, box);
        remove->setObjectName(QStringLiteral("subtitlePreview.remove"));
        remove->setAccessibleName(QStringLiteral("Remove this clip"));
        pv::setPlainToolTip(remove, QStringLiteral("Remove this clip"));
    }
    box->place(m_thumbnail, m_surface, m_overlay, m_chip, remove);
    column->addWidget(box, 1);

    auto *controls = new QHBoxLayout;
    controls->setSpacing(12);
    m_play = new QToolButton(this);
    m_play->setObjectName(QStringLiteral("subtitlePreview.play"));
    m_play->setIconSize(QSize(20, 20));
    connect(m_play, &QToolButton::clicked, this, &SubtitlePreview::togglePlay);
    controls->addWidget(m_play);
    m_scrubber = new QSlider(Qt::Horizontal, this);
    m_scrubber->setObjectName(QStringLiteral("subtitlePreview.scrubber"));
    m_scrubber->setAccessibleName(QStringLiteral("Scrubber"));
    // The floor of 0.01 s leaves at least ten steps when the duration is zero. A 12.5 s clip gives
    // 0 to 12500.
    m_scrubber->setRange(0, static_cast<int>(std::max(m_spec.duration, 0.01) * sliderScale));
    // Every value the scrubber takes comes from the person (drag, click on the track, key, wheel, or assistive
    // technology setting the value) except the playhead's own, which `refreshControls` hands over silently.
    connect(m_scrubber, &QAbstractSlider::valueChanged, this, [this](int value) { userSeek(double(value) / sliderScale); });
    controls->addWidget(m_scrubber, 1);
    m_time = new pv::Label(QString(), pv::TypeToken::secondary, this);
    m_time->setObjectName(QStringLiteral("subtitlePreview.time"));
    m_time->setMonoDigits(true);
    controls->addWidget(m_time);
    column->addLayout(controls);

    // A missing file gets no player: there is nothing it could open.
    if (m_spec.url.isLocalFile() && QFileInfo(m_spec.url.toLocalFile()).isFile()) {
        m_controller = new HeroPlayerController(m_spec.url, m_spec.duration, this);
        m_surface->setController(m_controller);
        connect(m_controller, &HeroPlayerController::playheadChanged, this,
                [this] { playheadMoved(m_controller->playhead()); });
        connect(m_controller, &HeroPlayerController::isPlayingChanged, this, &SubtitlePreview::refreshControls);
        // The overlay's area comes from the surface's frame rectangle, so it is painted again with
        // each shown frame.
        connect(m_surface, &PlayerSurface::frameShown, m_overlay, qOverload<>(&QWidget::update));
    }
    // Fills the controls before any signal arrives. The play button has no accessible name yet, so
    // this first call also gives it its icon.
    refreshControls();
}

// Qt deletes the child widgets and the controller after this body, in the base destructor, so both
// are still there to be used: the controller is torn down first, then the surface lets go of its
// player.
SubtitlePreview::~SubtitlePreview()
{
    if (m_controller)
        m_controller->tearDown();
    m_surface->setPlayer(nullptr);
}

// A binary search for the last caption whose start is not after the playhead, so `captions` must
// be sorted by start. With captions 0 to 1.5, 2 to 4 and 5 to 6, a playhead of 4.5 finds the
// second, but its end has passed, so nothing is returned. The end is exclusive, an empty list
// gives nothing, and of equal starts the last wins.
std::optional<Caption> SubtitlePreview::activeCaption(const QList<Caption> &captions, double playhead)
{
    qsizetype low = 0;
    qsizetype high = captions.size() - 1;
    std::optional<qsizetype> best;
    while (low <= high) {
        const qsizetype mid = (low + high) / 2;
        if (playhead >= captions[mid].start) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    if (!best || !(captions[*best].end > playhead))
        return std::nullopt;
    return captions[*best];
}

// Looks the caption up again at the current playhead, so an edited text shows even while paused.
void SubtitlePreview::setCaptions(const QList<Caption> &captions)
{
    m_captions = captions;
    refreshControls();
}

void SubtitlePreview::setStyle(const SubtitleStyle &style)
{
    m_style = style;
    m_overlay->setStyle(style);
}

void SubtitlePreview::setSeekRequest(int token, double target)
{
    // The first request seen is the model's state when the preview was built, not a new request.
    if (!m_seekSeen) {
        m_seekSeen = true;
        m_seekToken = token;
        return;
    }
    if (token == m_seekToken)
        return;
    // Stored before seeking, because `seek` reports to the owner: a call back into here with the
    // same token then returns at once. Built at token 3, the preview ignores further 3s and seeks
    // on 4, even to the same target.
    m_seekToken = token;
    seek(target);
}

bool SubtitlePreview::isPlaying() const { return m_controller && m_controller->isPlaying(); }

std::optional<Caption> SubtitlePreview::shownCaption() const { return activeCaption(m_captions, m_playhead); }

void SubtitlePreview::togglePlay()
{
    if (!m_controller)
        return;
    // The owner hears of playback before it starts, and not when the click pauses.
    if (!m_controller->isPlaying() && m_spec.onPlay)
        m_spec.onPlay();
    m_controller->togglePlay();
    // Read back at once, so a jump made by a replay shows without waiting for a tick.
    playheadMoved(m_controller->playhead());
}

// The owner is told before the playhead moves. Seek requests call `seek` directly and so do not
// count as the user's.
void SubtitlePreview::userSeek(double seconds)
{
    if (m_spec.onUserSeek)
        m_spec.onUserSeek();
    seek(seconds);
}

// Pauses a hidden clip; showing it again does not resume it. The button follows through
// `isPlayingChanged`.
void SubtitlePreview::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_controller && m_controller->isPlaying())
        m_controller->togglePlay();
}

void SubtitlePreview::seek(double seconds)
{
    // Negative, infinite and NaN targets become 0. The upper limit is applied later, in
    // `playheadMoved`.
    const double target = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    if (m_controller)
        m_controller->scrub(target);
    // Told even when the player holds the seek back, so the caption and the list follow at once.
    playheadMoved(m_controller ? m_controller->playhead() : target);
}

void SubtitlePreview::playheadMoved(double seconds)
{
    const double s = std::isfinite(seconds) ? seconds : 0;
    // A player may report slightly past the end: 10.03 in a 10 s clip is stored as 10. An unknown
    // duration sets no limit.
    m_playhead = m_spec.duration > 0 ? std::min(s, m_spec.duration) : s;
    refreshControls();
    if (m_spec.onPlayheadChange)
        m_spec.onPlayheadChange(m_playhead);
}

void SubtitlePreview::refreshControls()
{
    const std::optional<Caption> shown = shownCaption();
    m_overlay->setCaption(shown ? std::optional(shown->text) : std::nullopt);
    const bool playing = isPlaying();
    // Within 0.05 s of the end counts as finished, once stopped: in a 10 s clip 9.96 offers
    // "Replay" and 9.9 still "Play".
    const bool atEnd = m_spec.duration > 0 && m_playhead >= m_spec.duration - 0.05 && !playing;
    const QString symbol = atEnd ? QStringLiteral("arrow.2.squarepath")
                                 : playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
    const QString help = atEnd ? QStringLiteral("Replay") : playing ? QStringLiteral("Pause") : QStringLiteral("Play");
    // Each playhead tick comes here: the button is redrawn (and the row laid out again) only when it changes.
    if (m_play->accessibleName() != help) {
        tintSymbol(m_play, symbol, Palette::fg);
        m_play->setAccessibleName(help);
        pv::setPlainToolTip(m_play, help);
    }
    if (!m_scrubber->isSliderDown()) {
        // Without the blocker each tick would emit `valueChanged` and come back as a user seek.
        // While the handle is held the value is left alone, so playback does not pull it from the
        // person's hand.
        const QSignalBlocker quiet(m_scrubber);
        m_scrubber->setValue(static_cast<int>(std::clamp(m_playhead, 0.0, m_spec.duration) * sliderScale));
    }
    m_scrubber->setAccessibleDescription(Format::timecode(m_playhead));
    m_time->setText(Format::timecode(m_playhead) + QStringLiteral(" / ") + Format::timecode(m_spec.duration));
    m_chip->setText(Format::duration(m_playhead) + QStringLiteral(" / ") + Format::duration(m_spec.duration));
}
