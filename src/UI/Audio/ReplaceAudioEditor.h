#pragma once

#include "Model/FileItem.h"
#include "Tools/Video/ReplaceAudio/AudioClip.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <memory>

class AppModel;
class AudioClipLane;
class Filmstrip;
class HeroPlayerController;
class MediaThumbnail;
class PlayerSurface;
class QPushButton;
class QThreadPool;
class QVBoxLayout;
class ReplaceAudioModel;
class ReplaceAudioPlayback;
class ReplaceAudioPreview;
class ReplacePreviewBuilder;
class ThumbnailCache;

namespace pv {
class Label;
}

/// The replace-audio tool's editing surface for one video: the preview with the new sound over the picture,
/// the transport (play or pause, the time), the timeline (the video's film strip, one `AudioClipLane` per clip
/// and the playhead) and a row that takes dropped audio.
///
/// Qt has no live composition player, so the preview plays a file: while the editor shows, every change of the
/// clips has `ReplacePreviewBuilder` write a new preview (the picture copied, the sound mixed with its fades),
/// and once it is there the player takes it, goes to the playhead as it was when the change came and plays on
/// if it was playing. Without clips, or when a preview cannot be made, the video plays with its own sound. The
/// old preview file goes once its player has let it go. No player for a video whose file is gone. GUI thread;
/// the models and services outlive it.
class ReplaceAudioEditor final : public QWidget {
    Q_OBJECT

public:
    static constexpr int videoLaneHeight = 40;

    ReplaceAudioEditor(AppModel &app, ReplaceAudioModel &replace, const FileItem &video, ThumbnailCache &thumbnails,
                       QThreadPool &pool, QWidget *parent = nullptr);
    ~ReplaceAudioEditor() override;

    /// Asks for audio files (the chooser offers audio types only, confirmed by "Add") and adds them as clips
    /// after those listed; it never replaces the video. Cancelling does nothing.
    static void pickAudios(AppModel &app);

    /// The same video with newer facts (its length from the probe).
    void setVideo(const FileItem &video);

    /// The video's length, at least 0.001 s: every time-to-position mapping uses it.
    double videoDur() const;
    /// Seconds at `x` on a timeline `width` wide, held to 0…videoDur.
    double timeAt(double x, double width) const;

    ReplaceAudioPlayback *playback() const { return m_playback; }
    bool hasPlayer() const;
    HeroPlayerController *player() const;
    /// The preview file the player plays now; empty while it plays the video itself or there is no player.
    QString previewPath() const;
    ReplacePreviewBuilder *previewBuilder() const { return m_builder; }
    QList<AudioClipLane *> lanes() const;
    QPushButton *playButton() const { return m_play; }
    Filmstrip *filmstrip() const { return m_filmstrip; }
    QWidget *playheadHandle() const { return m_playhead; }

    /// Pauses when playing; otherwise plays, from 0 when the playhead is within 0.05 s of the end.
    void togglePlay();
    /// Moves the playhead to `seconds` (held to 0…videoDur), pausing.
    void seek(double seconds);

Q_SIGNALS:
    /// The player took another file (a new preview, or the video itself).
    void previewChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Resume {
        double playhead = 0;
        bool wasPlaying = false;
    };

    QWidget *makePreview(ThumbnailCache &thumbnails);
    QWidget *makeTransport();
    QWidget *makeTimeline(QThreadPool &pool);
    QWidget *makeAddAudioRow();

    void setUpPlayer();
    void rebuildItem();
    void play(const QUrl &url, std::shared_ptr<const ReplaceAudioPreview> preview, Resume resume);
    void tearDownPlayer();
    void syncLanes();
    void refreshTransport();
    void placePlayhead();
    void editClip(const AudioClip &clip);

    AppModel &m_app;
    ReplaceAudioModel &m_replace;
    FileItem m_video;
    ReplaceAudioPlayback *m_playback;
    ReplacePreviewBuilder *m_builder;
    QPointer<HeroPlayerController> m_player;
    std::shared_ptr<const ReplaceAudioPreview> m_playing;
    Resume m_resume;

    MediaThumbnail *m_thumbnail = nullptr;
    PlayerSurface *m_surface = nullptr;
    QPushButton *m_play = nullptr;
    pv::Label *m_time = nullptr;
    pv::Label *m_videoLength = nullptr;
    Filmstrip *m_filmstrip = nullptr;
    QWidget *m_timeline = nullptr;
    QWidget *m_lanesHost = nullptr;
    QVBoxLayout *m_lanesLayout = nullptr;
    QHash<QUuid, AudioClipLane *> m_lanes;
    QWidget *m_playhead = nullptr;
    pv::Label *m_hint = nullptr;
};
