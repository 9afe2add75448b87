#pragma once

#include "Model/FileKind.h"
#include "Tools/Video/Trim/TrimOptions.h"

#include <QPointer>
#include <QSizeF>
#include <QUrl>
#include <QUuid>
#include <QVideoFrame>
#include <QWidget>

#include <functional>
#include <optional>

class HeroPlayerController;
class PlayerSurface;
class QPushButton;
class QThreadPool;
class ScrubberTrack;
class ThumbnailCache;
class TimecodeField;
class Waveform;
class WaveformCache;

namespace pv {
class Label;
} // namespace pv

/// The range editor over one media file: a preview that plays it, a timeline (film strip or waveform) with
/// the marked ranges as bands, everything outside them dimmed, the playhead and the active range's handles,
/// and the controls (play, the running time, Set start/Set end with the I and O keys, the active range's
/// Start and End fields, and Add range/Remove where several ranges are allowed).
///
/// It owns no ranges: the screen gives them with `setRanges` and gets every edit back through
/// `onRangesChanged` (the edited list and active id). Every seek pauses. The player exists only while the
/// view is shown and its file exists; it is torn down before another file's is made. GUI thread; the
/// services (not owned) must outlive the view.
class VideoScrubber final : public QWidget {
    Q_OBJECT

public:
    struct Services {
        ThumbnailCache &thumbnails;
        WaveformCache &waveforms;
        QThreadPool &previewPool; ///< film-strip frames
    };

    struct Spec {
        QUrl url;
        FileKind kind = FileKind::video;
        double duration = 0;
        std::optional<QSizeF> pixelSize; ///< the picture's display size; none for audio
        QList<TrimSegment> segments;
        std::optional<QUuid> activeId;
        bool allowsMultipleRanges = true;
        std::function<void()> onRemove; ///< absent: no remove button on the preview
        std::function<void(const QList<TrimSegment> &segments, const std::optional<QUuid> &activeId)> onRangesChanged;
        double minLength = 0.05;
        double trackHeight = 44;
        double handleWidth = 12;
    };

    VideoScrubber(Services services, Spec spec, QWidget *parent = nullptr);
    ~VideoScrubber() override;

    /// Shows ranges the screen changed itself; reports nothing back.
    void setRanges(const QList<TrimSegment> &segments, const std::optional<QUuid> &activeId);
    /// Another file (the old player goes before the new one is made).
    void setSource(const QUrl &url, FileKind kind, double duration, std::optional<QSizeF> pixelSize);

    const QList<TrimSegment> &segments() const { return m_spec.segments; }
    const std::optional<QUuid> &activeId() const { return m_spec.activeId; }
    double playhead() const { return m_playhead; }
    bool isPlaying() const;
    bool hasPlayer() const;
    /// Takes over a player already open on this view's file (a preview shown just before the scrubber), in
    /// place of starting one of its own, with the picture it was showing (kept until the player sends
    /// another); it is paused at the playhead. Torn down instead when the view has a player already. The view
    /// owns it from here.
    void adoptPlayer(HeroPlayerController *player, const QVideoFrame &shown = {});

    /// Moves the playhead to `seconds` held to the file, pausing playback.
    void seek(double seconds);
    /// Pauses, or plays (from the start when within 0.05 s of the end); nothing without a player.
    void togglePlay();
    void setActiveStart(double seconds);
    void setActiveEnd(double seconds);
    void addRange();
    void removeActiveRange();

    /// The preview's width ÷ height: the picture's, else 16 : 9.
    static double previewAspect(const std::optional<QSizeF> &pixelSize);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildPreview();
    QWidget *buildControls();
    void setUpPlayer();
    /// Makes `player` this view's: paused at the playhead, followed, its frames on the surface.
    void attachPlayer(HeroPlayerController *player);
    void tearDownPlayer();
    void edited();
    void refresh();
    /// What follows the playhead alone: run on every tick while playing, so it stays small.
    void refreshPlayhead();
    void refreshPlayButton();
    std::optional<int> activeIndex() const;

    Services m_services;
    Spec m_spec;
    double m_playhead = 0;
    QPointer<HeroPlayerController> m_player;
    QWidget *m_previewHost;
    QWidget *m_preview = nullptr;
    PlayerSurface *m_surface = nullptr;
    QWidget *m_thumbnail = nullptr; // under the surface: hidden while frames cover it, so they don't repaint it
    QPointer<Waveform> m_previewWave; // the audio preview's, which shows the progress
    QWidget *m_trackHost;
    QWidget *m_trackBackground = nullptr;
    ScrubberTrack *m_track;
    QPushButton *m_play;
    std::optional<bool> m_playShowsPause; // what the play button shows, so ticks don't restyle it
    pv::Label *m_time;
    TimecodeField *m_start;
    TimecodeField *m_end;
    QPushButton *m_add;
    QPushButton *m_remove;
};
