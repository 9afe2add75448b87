#pragma once

#include <QMediaPlayer>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

class HeroPlayerBackend;
class QVideoSink;

/// Plays one file for a large preview and keeps its playhead (seconds, held to 0…duration) and whether it
/// plays. The playhead follows the player every 30 ms only while playing; the end of the file, or a file the
/// player cannot play, stops playing. The owner calls `tearDown()` before letting go (twice is harmless).
///
/// The file is opened as soon as the controller is made, and paused on its first frame once it is open, so
/// that the frame is shown and playing starts at once. Before it seeks, the player waits for its previous
/// change to finish, as long as decoding up to the last seek's frame takes: a seek asked for while the file
/// opens or the previous seek's frame is on its way is therefore held, and only the newest one is made once
/// that frame has come.
///
/// The media player itself runs on a thread of its own (`HeroPlayerBackend`), because opening a file, seeking,
/// attaching a view and letting the player go all wait on its pipeline; the controller only asks, queued, and
/// keeps its own state here from what the player reports. Letting the controller go never waits: the player is
/// let go of on its thread. GUI thread.
class HeroPlayerController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(double playhead READ playhead NOTIFY playheadChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)

public:
    static constexpr int tickMs = 30;
    static constexpr double minimumDuration = 0.001;
    /// How long a paused seek may go without showing its frame before held seeks go ahead anyway.
    static constexpr int settleTimeoutMs = 2000;

    /// `duration` is used until the file's own length is known; below 0.001 (or not a number) it is 0.001.
    HeroPlayerController(const QUrl &url, double duration, QObject *parent = nullptr);
    /// Lets the player go on its own thread, without waiting for it.
    ~HeroPlayerController() override;

    QUrl source() const { return m_source; }
    double duration() const { return m_duration; }
    double playhead() const { return m_playhead; }
    bool isPlaying() const { return m_isPlaying; }
    /// Whether the player has opened the file and shown the last seek's frame; seeks wait for this.
    bool isSettled() const { return m_settled; }
    /// The player's own state, position (ms) and last error, as it last reported them.
    QMediaPlayer::PlaybackState playbackState() const { return m_playbackState; }
    qint64 position() const { return m_position; }
    QString errorString() const { return m_errorString; }

    /// A sink for `setView()`: deleted on the GUI thread once the last of its holders lets go, whichever
    /// thread that is on.
    static std::shared_ptr<QVideoSink> newView();
    /// Sends the player's frames to `sink` (none: to nowhere), one made by `newView()`. The player's thread
    /// keeps a share of the sink until it no longer sends it anything, so the owner must not give it to
    /// another player.
    void setView(std::shared_ptr<QVideoSink> sink);

    /// Pauses when playing; otherwise plays, from the start when the playhead is within 0.05 s of the end.
    void togglePlay();
    /// Pauses, then moves exactly to `seconds` (held to 0…duration).
    void scrub(double seconds);
    /// Stops following the player and pauses it; playhead and duration keep their values.
    void tearDown();

Q_SIGNALS:
    void durationChanged();
    void playheadChanged();
    void isPlayingChanged();
    /// The player's own reports, passed on until `tearDown()`: its position moves at once on a seek and every
    /// tenth of a second while it plays.
    void playerPositionChanged(qint64 ms);
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void playbackStateChanged(QMediaPlayer::PlaybackState state);

private:
    template <typename Call>
    void ask(Call call);
    void mediaStatusDidChange(QMediaPlayer::MediaStatus status);
    void seek(double seconds);
    void preroll();
    void seekPlayer(qint64 ms);
    void awaitFrame();
    void settle();
    void timeDidChange();
    void positionReported(qint64 ms, quint64 asked);
    void setDuration(double duration);
    void setPlayhead(double playhead);
    void setPlaying(bool playing);

    HeroPlayerBackend *m_backend; // on the player's thread; deleted there (deleteLater) by the destructor
    QUrl m_source;
    std::shared_ptr<QVideoSink> m_view;
    QTimer m_tick;
    QTimer m_settleTimeout; // single shot: a paused seek that never shows a frame holds nothing for long
    QMetaObject::Connection m_frameAfterSeek; // settles the player when the seek's frame arrives
    std::optional<qint64> m_heldSeekMs; // the newest seek asked for while the player was busy
    quint64 m_moves = 0; // counts seeks: a position the player reports from before the latest one is stale
    QMediaPlayer::PlaybackState m_playbackState = QMediaPlayer::StoppedState;
    qint64 m_position = 0;
    QString m_errorString;
    bool m_settled = false;
    bool m_opened = false;
    double m_duration = minimumDuration;
    double m_playhead = 0;
    bool m_isPlaying = false;
    bool m_tornDown = false;
};
