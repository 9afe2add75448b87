/*
 * Lets the user lay audio clips over a video and hear the result. The model owns the clips: a
 * lane's edit is written there, and clipsChanged then updates the lanes and asks the builder for a
 * new preview file, which play() puts in a new player. ReplaceAudioPlayback holds the playhead and
 * the playing state, and the transport row and the handle read them from it, so they outlast any
 * single player. A player exists only between showing and hiding the editor, and only for a local
 * file that is there.
 */
#include "UI/Audio/ReplaceAudioEditor.h"

#include "UI/Audio/AudioClipLane.h"
#include "UI/Audio/AudioTexts.h"
#include "UI/Audio/ReplaceAudioPlayback.h"
#include "UI/Audio/ReplacePreviewBuilder.h"
#include "UI/Components/FileSlot.h"
#include "UI/Components/Filmstrip.h"
#include "UI/Components/HeroPlayerController.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/PlayerSurface.h"
#include "UI/Components/RemoveButton.h"

#include "App/AppModel.h"
#include "App/ToolModels/ReplaceAudioModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Tools/Video/ReplaceAudio/ReplaceAudioPreview.h"
#include "Util/Format.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int previewMaxHeight = 240;
// Shared by the thumbnail, the player surface and the hairline, so that their corners coincide.
constexpr double previewRadius = 10;

// The hairline inside the picture's rounded outline. It lies over the picture (a parent paints under its
// children), so it is a child of its own that lets the pointer through.
class PreviewEdge final : public QWidget {
public:
    explicit PreviewEdge(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(pv::color(this, Palette::separator), 1));
        painter.setBrush(Qt::NoBrush);
        // A 1-px line inside the outline: the path inset by half the pen.
        painter.drawPath(pv::shape::rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), previewRadius - 0.5));
    }
};

// The preview's frame: the thumbnail and, over it, the player's picture, fitted to the video's shape and at
// most 240 px high, each painting itself clipped to the rounded rectangle; the hairline over them, and the
// remove button in its corner.
class PreviewFrame final : public QWidget {
public:
    PreviewFrame(double aspect, QWidget *parent) : QWidget(parent), m_aspect(aspect)
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void setContent(QWidget *thumbnail, QWidget *surface, QWidget *remove)
    {
        m_thumbnail = thumbnail;
        m_surface = surface;
        m_edge = new PreviewEdge(this);
        m_remove = remove;
        place();
    }
    void setAspect(double aspect)
    {
        // A new aspect changes heightForWidth, so the layout has to be told. The layers are also
        // placed at once, because no resize event comes if the frame keeps its size.
        m_aspect = aspect;
        updateGeometry();
        place();
    }
    bool hasHeightForWidth() const override { return true; }
    // With an aspect of 2, a width of 320 gives a height of 160, while a width of 600 would give
    // 300 and is held at 240.
    int heightForWidth(int width) const override { return std::min(previewMaxHeight, int(width / m_aspect)); }
    QSize sizeHint() const override { return {480, heightForWidth(480)}; }
    // The largest rectangle of the video's shape within the height limit, centred in the frame.
    // For a tall video of aspect 0.5 in a frame 600 wide and 240 high, the height is 240, the
    // width 120 and the left edge 240.
    QRect picture() const
    {
        const int h = std::min(height(), heightForWidth(width()));
        const int w = std::min(width(), int(h * m_aspect));
        return QRect((width() - w) / 2, (height() - h) / 2, w, h);
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    // Can run before setContent() has supplied the layers, hence the null checks. The order of the
    // raises matters: the hairline goes over the picture, then the remove button over the
    // hairline.
    void place()
    {
        const QRect r = picture();
        for (QWidget *layer : {m_thumbnail, m_surface, m_edge}) {
            if (layer)
                layer->setGeometry(r);
        }
        if (m_edge)
            m_edge->raise();
        if (m_remove) {
            const QSize size = m_remove->sizeHint();
            // QRect::right() is the last pixel inside, one less than left plus width, so the 1 is
            // added back. For a picture from 60 with width 480 and a button 24 wide, x is 539 - 12
            // - 24 + 1 = 504, which leaves exactly 12 px.
            m_remove->setGeometry(r.right() - 12 - size.width() + 1, r.top() + 12, size.width(), size.height());
            m_remove->raise();
        }
    }

    double m_aspect;
    QWidget *m_thumbnail = nullptr;
    QWidget *m_surface = nullptr;
    QWidget *m_edge = nullptr;
    QWidget *m_remove = nullptr;
};

// The playhead over the timeline: a white line with a dark hairline, taking the pointer 9 px either side.
class PlayheadHandle final : public QWidget {
public:
    PlayheadHandle(std::function<void(double x)> scrubTo, QWidget *parent) : QWidget(parent), m_scrubTo(std::move(scrubTo))
    {
        setObjectName(QStringLiteral("replaceAudioEditor.playhead"));
        pv::setPlainToolTip(this, QStringLiteral("Drag to scrub"));
        setAccessibleName(QStringLiteral("Drag to scrub"));
        setCursor(Qt::SizeHorCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 0, 0, 89), 0.5));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(width() / 2.0 - 1, 0, 2, height()), 1, 1);
    }
    void mousePressEvent(QMouseEvent *event) override { scrub(event); }
    // Qt keeps sending moves to the pressed widget after the pointer has left it, so x may lie
    // outside the timeline; timeAt() clamps it.
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            scrub(event);
    }

private:
    void scrub(QMouseEvent *event)
    {
        // In the timeline's coordinates, where the scale is.
        m_scrubTo(mapToParent(event->position().toPoint()).x());
        event->accept();
    }

    std::function<void(double)> m_scrubTo;
};

// The hint under the lanes, which also takes dropped audio files.
class AddAudioRow final : public QWidget {
public:
    AddAudioRow(std::function<void(const QList<QUrl> &)> add, QWidget *parent) : QWidget(parent), m_add(std::move(add))
    {
        setObjectName(QStringLiteral("replaceAudioEditor.addRow"));
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // Any drag with URLs is let in here. The files are sorted by kind in dropEvent(), which
        // ignores the drop when no audio is among them.
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override
    {
        const QList<QUrl> audios = FileSlot::accepted(event->mimeData()->urls(), FileKind::audio);
        if (audios.isEmpty()) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        m_add(audios);
    }

private:
    std::function<void(const QList<QUrl> &)> m_add;
};

// Falls back to 16:9 when the size is unknown or has a zero side. The result is a divisor in
// heightForWidth(), so it must not be zero.
double aspectOf(const FileItem &video)
{
    if (video.pixelSize && video.pixelSize->width() > 0 && video.pixelSize->height() > 0)
        return video.pixelSize->width() / video.pixelSize->height();
    return 16.0 / 9.0;
}

} // namespace

ReplaceAudioEditor::ReplaceAudioEditor(AppModel &app, ReplaceAudioModel &replace, const FileItem &video,
                                       ThumbnailCache &thumbnails, QThreadPool &pool, QWidget *parent)
    : QWidget(parent), m_app(app), m_replace(replace), m_video(video), m_playback(new ReplaceAudioPlayback(this)),
      m_builder(new ReplacePreviewBuilder(this))
{
    setObjectName(QStringLiteral("replaceAudioEditor"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(makePreview(thumbnails));
    column->addWidget(makeTransport());
    column->addWidget(makeTimeline(pool));
    column->addWidget(makeAddAudioRow());

    connect(m_builder, &ReplacePreviewBuilder::built, this, [this](std::shared_ptr<const ReplaceAudioPreview> preview) {
        if (!m_player)
            return;
        // The path is read before the preview is moved into play(). A null preview means there is
        // no built file to play, and the video itself is played instead.
        const QUrl url = preview ? QUrl::fromLocalFile(preview->path()) : m_video.url;
        play(url, std::move(preview), m_resume);
    });
    connect(&replace, &ReplaceAudioModel::clipsChanged, this, [this] {
        syncLanes();
        rebuildItem();
    });
    connect(m_playback, &ReplaceAudioPlayback::playheadChanged, this, [this] {
        refreshTransport();
        placePlayhead();
    });
    connect(m_playback, &ReplaceAudioPlayback::isPlayingChanged, this, &ReplaceAudioEditor::refreshTransport);
    // Must come after the make functions: syncLanes() uses the lanes' layout, the hint and the
    // playhead, and refreshTransport() uses the labels and the play button. The player is not made
    // here but in showEvent().
    syncLanes();
    refreshTransport();
}

ReplaceAudioEditor::~ReplaceAudioEditor()
{
    // The child widgets and the builder still exist at this point, since the base class deletes
    // children after this body has run.
    tearDownPlayer();
}

void ReplaceAudioEditor::pickAudios(AppModel &app)
{
    // A chooser of audio files only, not the Open panel: with this tool open, a video chosen there would take
    // the place of the one being edited. Each chosen file becomes one more clip.
    app.chooseFiles(FileKind::audio, QStringLiteral("Add"), [&app](const QList<QUrl> &urls) { app.addSlotAudios(urls); });
}

double ReplaceAudioEditor::videoDur() const
{
    // An unknown or zero length becomes 0.001 s, so that the divisions by it in placePlayhead()
    // and elsewhere stay defined.
    return std::max(m_video.durationSeconds.value_or(0), 0.001);
}

double ReplaceAudioEditor::timeAt(double x, double width) const
{
    if (!(width > 0))
        return 0;
    return std::clamp(x / width * videoDur(), 0.0, videoDur());
}

bool ReplaceAudioEditor::hasPlayer() const
{
    return !m_player.isNull();
}

HeroPlayerController *ReplaceAudioEditor::player() const
{
    return m_player;
}

QString ReplaceAudioEditor::previewPath() const
{
    // Empty while the original video is in the player, because play() is then given no preview and
    // m_playing is null.
    return m_player && m_playing ? m_playing->path() : QString();
}

QList<AudioClipLane *> ReplaceAudioEditor::lanes() const
{
    // The map is keyed by clip id, so the order on screen is taken from the model's clips. A clip
    // that has no lane yet is skipped.
    QList<AudioClipLane *> ordered;
    for (const AudioClip &clip : m_replace.clips())
        if (AudioClipLane *lane = m_lanes.value(clip.id))
            ordered << lane;
    return ordered;
}

QWidget *ReplaceAudioEditor::makePreview(ThumbnailCache &thumbnails)
{
    auto *frame = new PreviewFrame(aspectOf(m_video), this);
    frame->setObjectName(QStringLiteral("replaceAudioEditor.preview"));
    m_thumbnail = new MediaThumbnail(thumbnails, {m_video.url, FileKind::video, previewRadius}, frame);
    m_surface = new PlayerSurface(frame);
    m_surface->setCornerRadius(previewRadius);
    m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden until play() gives it a controller, so the thumbnail under it shows for as long as
    // there is no player.
    m_surface->hide();
    // Reads m_video when pressed, so after setVideo() it removes the video shown now and not the
    // one the editor was built with.
    auto *remove = new RemoveButton([this] { m_app.removeFile(m_video.id); }, frame);
    remove->setObjectName(QStringLiteral("replaceAudioEditor.remove"));
    pv::setPlainToolTip(remove, QStringLiteral("Remove the video"));
    remove->setAccessibleName(QStringLiteral("Remove the video"));
    frame->setContent(m_thumbnail, m_surface, remove);
    return frame;
}

QWidget *ReplaceAudioEditor::makeTransport()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_play = new QPushButton(row);
    m_play->setObjectName(QStringLiteral("replaceAudioEditor.play"));
    // Keeps the Return key from pressing this button when the editor sits in a dialog.
    m_play->setAutoDefault(false);
    m_play->setMinimumWidth(20);
    connect(m_play, &QPushButton::clicked, this, &ReplaceAudioEditor::togglePlay);
    layout->addWidget(m_play);
    m_time = new pv::Label({}, pv::TypeToken::secondary, row);
    m_time->setObjectName(QStringLiteral("replaceAudioEditor.time"));
    m_time->setMonoDigits(true);
    m_time->setElide(Qt::ElideNone);
    layout->addWidget(m_time);
    layout->addStretch(1);
    return row;
}

QWidget *ReplaceAudioEditor::makeTimeline(QThreadPool &pool)
{
    m_timeline = new QWidget(this);
    m_timeline->setObjectName(QStringLiteral("replaceAudioEditor.timeline"));
    auto *column = new QVBoxLayout(m_timeline);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    auto *title = new pv::Label(QStringLiteral("Video"), pv::TypeToken::section, m_timeline);
    title->setObjectName(QStringLiteral("replaceAudioEditor.videoTitle"));
    header->addWidget(title);
    header->addStretch(1);
    m_videoLength = new pv::Label({}, pv::TypeToken::secondary, m_timeline);
    m_videoLength->setObjectName(QStringLiteral("replaceAudioEditor.videoLength"));
    m_videoLength->setMonoDigits(true);
    m_videoLength->setElide(Qt::ElideNone);
    header->addWidget(m_videoLength);
    column->addLayout(header);
    m_filmstrip = new Filmstrip(pool, m_video.url, videoDur(), m_timeline);
    m_filmstrip->setObjectName(QStringLiteral("replaceAudioEditor.filmstrip"));
    m_filmstrip->setFixedHeight(videoLaneHeight);
    m_filmstrip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_filmstrip->setAccessibleName(QStringLiteral("Video"));
    // Presses and drags on the filmstrip are turned into seeks in eventFilter().
    m_filmstrip->installEventFilter(this);
    column->addWidget(m_filmstrip);
    m_lanesHost = new QWidget(m_timeline);
    m_lanesLayout = new QVBoxLayout(m_lanesHost);
    m_lanesLayout->setContentsMargins(0, 0, 0, 0);
    m_lanesLayout->setSpacing(12);
    column->addWidget(m_lanesHost);
    // Not in the layout: placePlayhead() sets its geometry over the whole height. It has to be a
    // direct child of the timeline, because the handle reports x in its parent's coordinates.
    m_playhead = new PlayheadHandle([this](double x) { seek(timeAt(x, m_timeline->width())); }, m_timeline);
    m_timeline->installEventFilter(this);
    return m_timeline;
}

QWidget *ReplaceAudioEditor::makeAddAudioRow()
{
    auto *row = new AddAudioRow([this](const QList<QUrl> &audios) { m_app.addSlotAudios(audios); }, this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_hint = new pv::Label({}, pv::TypeToken::secondary, row);
    m_hint->setObjectName(QStringLiteral("replaceAudioEditor.hint"));
    m_hint->setMaxLines(0);
    layout->addWidget(m_hint, 1);
    return row;
}

void ReplaceAudioEditor::setVideo(const FileItem &video)
{
    // Compared before m_video is overwritten. The same URL with new details, such as a length that
    // has just been read, updates the shape and the time scale but leaves the player running.
    const bool another = video.url != m_video.url;
    m_video = video;
    if (auto *frame = static_cast<PreviewFrame *>(m_thumbnail->parentWidget()))
        frame->setAspect(aspectOf(video));
    m_filmstrip->setSource(video.url, videoDur());
    for (AudioClipLane *lane : std::as_const(m_lanes))
        lane->setVideoDuration(videoDur());
    if (another) {
        m_thumbnail->setUrl(video.url);
        tearDownPlayer();
        // A hidden editor gets its player from showEvent() later.
        if (isVisible())
            setUpPlayer();
    }
    refreshTransport();
    placePlayhead();
}

// Matches the lanes to the clips by id. A clip that stays keeps its widget, so a lane whose own
// edit caused the change is updated in place and not replaced under the pointer.
void ReplaceAudioEditor::syncLanes()
{
    const QList<AudioClip> &clips = m_replace.clips();
    QSet<QUuid> kept;
    for (int index = 0; index < clips.size(); ++index) {
        const AudioClip &clip = clips.at(index);
        kept.insert(clip.id);
        AudioClipLane *lane = m_lanes.value(clip.id);
        if (!lane) {
            lane = new AudioClipLane(clip, videoDur(), [this](const AudioClip &edited) { editClip(edited); },
                                     [this, id = clip.id] {
                                         // The clip's file as it is when the button is pressed.
                                         for (const AudioClip &c : m_replace.clips())
                                             if (c.id == id)
                                                 m_app.removeFile(c.audioID);
                                     },
                                     m_lanesHost);
            m_lanes.insert(clip.id, lane);
        } else {
            lane->setClip(clip);
        }
        // Moves only lanes that are out of place; a new lane has index -1 and is inserted here
        // too. If lanes A, B, C must become C, A, B, moving C to 0 already puts A and B right.
        if (m_lanesLayout->indexOf(lane) != index) {
            m_lanesLayout->removeWidget(lane);
            m_lanesLayout->insertWidget(index, lane);
        }
    }
    for (auto it = m_lanes.begin(); it != m_lanes.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        // The removal may have been started by a button inside this lane, so the lane is deleted
        // later, from the event loop. It is hidden now so that it does not linger on screen until
        // then.
        it.value()->hide();
        it.value()->deleteLater();
        it = m_lanes.erase(it);
    }
    m_hint->setText(AudioTexts::editorHint(!clips.isEmpty()));
    m_playhead->raise();
}

void ReplaceAudioEditor::editClip(const AudioClip &clip)
{
    // Works on a copy and hands the whole list back to the model. If the clip's id is no longer in
    // the list, the edit is dropped and the clip does not come back.
    QList<AudioClip> clips = m_replace.clips();
    for (AudioClip &existing : clips)
        if (existing.id == clip.id)
            existing = clip;
    m_replace.setClips(clips);
}

void ReplaceAudioEditor::refreshTransport()
{
    const bool playing = m_playback->isPlaying();
    const QString name = playing ? QStringLiteral("Pause") : QStringLiteral("Play");
    const QString symbolName = playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
    // This runs on every playhead change, so the button remembers its symbol in a property, and
    // the icon, tooltip and name are set only when play and pause swap.
    if (m_play->property("symbol").toString() != symbolName) {
        m_play->setIcon(pv::symbol(symbolName));
        m_play->setProperty("symbol", symbolName);
        pv::setPlainToolTip(m_play, name);
        m_play->setAccessibleName(name);
    }
    m_time->setText(Format::timecode(std::min(m_playback->playhead(), videoDur())) + QStringLiteral(" / ")
                    + Format::timecode(videoDur()));
    // Uses the real length, or 0 when unknown, and not videoDur() with its small minimum.
    m_videoLength->setText(Format::duration(m_video.durationSeconds.value_or(0)));
}

void ReplaceAudioEditor::placePlayhead()
{
    if (!m_timeline || !m_playhead)
        return;
    const double width = m_timeline->width();
    const double x = std::clamp(m_playback->playhead() / videoDur(), 0.0, 1.0) * width;
    // Centres the 18 px handle on the time. At 2.5 s of 10 s on a width of 400, x is 100 and the
    // handle spans 91 to 109, with its 2 px line painted in the middle. At time 0 the handle
    // starts at -9 and its left half is cut off by the timeline.
    m_playhead->setGeometry(int(std::lround(x - 9)), 0, 18, m_timeline->height());
    m_playhead->raise();
}

void ReplaceAudioEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePlayhead();
}

bool ReplaceAudioEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The handle must follow when lanes come or go and the timeline's height changes. The event is
    // not consumed, so the timeline still handles it.
    if (watched == m_timeline && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placePlayhead();
    if (watched == m_filmstrip && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // buttons() holds the left button during both a press and a drag, so one test serves both.
        // Returning true keeps the event from the filmstrip itself.
        if (mouse->buttons() & Qt::LeftButton) {
            seek(timeAt(mouse->position().x(), m_filmstrip->width()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReplaceAudioEditor::togglePlay()
{
    if (!m_player)
        return;
    m_player->togglePlay();
}

void ReplaceAudioEditor::seek(double seconds)
{
    const double target = std::clamp(seconds, 0.0, videoDur());
    // The playhead is set even without a player, so the handle moves at once and a player made
    // later starts from there.
    m_playback->setPlayhead(target);
    if (m_player)
        m_player->scrub(target);
    else
        m_playback->setPlaying(false);
}

void ReplaceAudioEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setUpPlayer();
    placePlayhead();
}

void ReplaceAudioEditor::hideEvent(QHideEvent *event)
{
    // Hiding ends the player, but m_playback keeps the playhead, so showing the editor again
    // continues from the same place, paused.
    tearDownPlayer();
    QWidget::hideEvent(event);
}

void ReplaceAudioEditor::setUpPlayer()
{
    if (m_player)
        return;
    // Only a file on this computer that is still there is opened.
    if (!m_video.url.isLocalFile() || !QFileInfo(m_video.url.toLocalFile()).isFile())
        return;
    // The plain video is loaded first, paused at the kept playhead, so there is a picture while
    // rebuildItem() has the version with the clips built.
    play(m_video.url, nullptr, {m_playback->playhead(), false});
    rebuildItem();
}

void ReplaceAudioEditor::rebuildItem()
{
    if (!m_player)
        return;
    m_resume = {m_playback->playhead(), m_playback->isPlaying()};
    const QList<AudioClip> clips = m_replace.clips();
    if (clips.isEmpty()) {
        // With no clips left, a build still running must not deliver its outdated preview. The
        // player is replaced only if it was playing a preview; otherwise it already has the
        // original video.
        m_builder->cancel();
        if (m_playing)
            play(m_video.url, nullptr, m_resume);
        return;
    }
    // The current player stays in use until `built` arrives.
    m_builder->build(m_video.url.toLocalFile(), clips);
}

void ReplaceAudioEditor::play(const QUrl &url, std::shared_ptr<const ReplaceAudioPreview> preview, Resume resume)
{
    if (QPointer<HeroPlayerController> old = m_player) {
        // Disconnected before the teardown, so that the old player's last signals cannot change
        // the playhead or the playing state meant for the new one.
        disconnect(old, nullptr, this, nullptr);
        old->tearDown();
        // The old file stays until its player has let it go.
        connect(old, &QObject::destroyed, [keep = m_playing] { Q_UNUSED(keep); });
        old->deleteLater();
    }
    // Must follow the connection above, which copies the old m_playing. That copy keeps the old
    // preview alive until its player is destroyed.
    m_playing = std::move(preview);
    auto *player = new HeroPlayerController(url, videoDur(), this);
    m_player = player;
    connect(player, &HeroPlayerController::playheadChanged, this, [this, player] {
        // Only playback moves the playhead from the player; seeks set it here first.
        if (player->isPlaying())
            m_playback->setPlayhead(std::max(player->playhead(), 0.0));
    });
    connect(player, &HeroPlayerController::isPlayingChanged, this,
            [this, player] { m_playback->setPlaying(player->isPlaying()); });
    m_surface->setController(player);
    m_surface->show();
    player->scrub(resume.playhead);
    // Set directly, because the playhead handler above ignores a player that is not playing.
    m_playback->setPlayhead(resume.playhead);
    if (resume.wasPlaying)
        player->togglePlay();
    // The old player's signals were cut off, so the playing state is read afresh from the new one.
    m_playback->setPlaying(player->isPlaying());
    Q_EMIT previewChanged();
}

void ReplaceAudioEditor::tearDownPlayer()
{
    // Also useful without a player: a pending build is cancelled and the state reset in either
    // case, so repeated calls do no harm.
    m_builder->cancel();
    if (QPointer<HeroPlayerController> old = m_player) {
        disconnect(old, nullptr, this, nullptr);
        if (m_surface) {
            // The surface lets go of the player before the player is torn down.
            m_surface->setPlayer(nullptr);
            m_surface->hide();
        }
        old->tearDown();
        connect(old, &QObject::destroyed, [keep = m_playing] { Q_UNUSED(keep); });
        // Taken out of the editor's children, so that when the editor is being destroyed the
        // player is still deleted by the event loop and not along with the editor.
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_player = nullptr;
    // Gives up only the editor's share of the preview; the connection above holds another until
    // the old player is gone.
    m_playing.reset();
    m_playback->setPlaying(false);
}
