#pragma once

#include "UI/Components/HeroPlayerController.h"

#include "Tools/Speech/Caption.h"
#include "Tools/Video/Subtitles/SubtitlesOptions.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class MediaThumbnail;
class PlayerSurface;
class PreviewChip;
class QSlider;
class QToolButton;
class ThumbnailCache;
namespace pv {
class Label;
}
class CaptionOverlay;

/// The subtitle editor's video pane: the clip playing in a rounded box with the caption under the playhead
/// drawn over the picture exactly as the burn-in will (same size rule, width limit and edge margin), a chip
/// with the time, a remove button, and below it play, a scrubber and the time. The clip's thumbnail lies
/// under the player, so the box shows the clip while the player opens it. A clip whose file is missing gets
/// no player: the thumbnail stays, play does nothing, and the scrubber still moves the playhead and the
/// caption. It keeps no caption data: the owner hands it the captions and style and hears of the playhead,
/// of playback starting and of the user's scrubs. Every change of `seekToken` moves the playhead to
/// `seekTarget`. GUI thread; the thumbnail cache outlives it.
class SubtitlePreview final : public QWidget {
    Q_OBJECT

public:
    struct Spec {
        QUrl url;
        std::optional<QSizeF> pixelSize;
        double duration = 0;
        std::function<void()> onRemove;
        std::function<void(double)> onPlayheadChange;
        std::function<void()> onPlay;
        std::function<void()> onUserSeek;
    };

    SubtitlePreview(ThumbnailCache &thumbnails, Spec spec, QWidget *parent = nullptr);
    ~SubtitlePreview() override;

    /// The caption under `playhead`: the last one starting at or before it, while it has not ended.
    static std::optional<Caption> activeCaption(const QList<Caption> &captions, double playhead);

    void setCaptions(const QList<Caption> &captions);
    void setStyle(const SubtitleStyle &style);
    /// A seek request: acts whenever `token` differs from the last one seen.
    void setSeekRequest(int token, double target);

    double playhead() const { return m_playhead; }
    bool isPlaying() const;
    /// The caption drawn now, or nothing.
    std::optional<Caption> shownCaption() const;
    CaptionOverlay *overlay() const { return m_overlay; }
    /// The player, or null when the clip's file is missing.
    HeroPlayerController *controller() const { return m_controller; }
    MediaThumbnail *thumbnail() const { return m_thumbnail; }
    /// Plays, pauses or replays from the start.
    void togglePlay();
    /// The user moved the scrubber to `seconds`.
    void userSeek(double seconds);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void seek(double seconds);
    void playheadMoved(double seconds);
    void refreshControls();

    Spec m_spec;
    QList<Caption> m_captions;
    SubtitleStyle m_style;
    int m_seekToken = 0;
    bool m_seekSeen = false;
    double m_playhead = 0;
    QPointer<HeroPlayerController> m_controller;
    MediaThumbnail *m_thumbnail;
    PlayerSurface *m_surface;
    CaptionOverlay *m_overlay;
    PreviewChip *m_chip;
    QToolButton *m_play;
    QSlider *m_scrubber;
    pv::Label *m_time;
};
