#pragma once

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <optional>

/// Plays one file for a large preview and keeps its playhead (seconds, held to 0…duration) and whether it
/// plays. The playhead follows the player every 30 ms only while playing; the end of the file, or a file the
/// player cannot play, stops playing. The owner calls `tearDown()` before letting go (twice is harmless).
///
/// The file is opened as soon as the controller is made, and paused on its first frame once it is open, so
/// that the frame is shown and playing starts at once. Before it seeks, the player waits on the GUI thread for
/// its previous change to finish, as long as decoding up to the last seek's frame takes: a seek asked for
/// while the file opens or the previous seek's frame is on its way is therefore held, and only the newest one
/// is made once that frame has come. GUI thread.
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

    QMediaPlayer &player() { return m_player; }
    double duration() const { return m_duration; }
    double playhead() const { return m_playhead; }
    bool isPlaying() const { return m_isPlaying; }
    /// Whether the player has opened the file and shown the last seek's frame; seeks wait for this.
    bool isSettled() const { return m_settled; }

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

private:
    void seek(double seconds);
    void preroll();
    void seekPlayer(qint64 ms);
    void awaitFrame();
    void settle();
    void timeDidChange();
    void setDuration(double duration);
    void setPlayhead(double playhead);
    void setPlaying(bool playing);

    QMediaPlayer m_player;
    QAudioOutput m_audio;
    QTimer m_tick;
    QTimer m_settleTimeout; // single shot: a paused seek that never shows a frame holds nothing for long
    QMetaObject::Connection m_frameAfterSeek; // settles the player when the seek's frame arrives
    std::optional<qint64> m_heldSeekMs; // the newest seek asked for while the player was busy
    bool m_settled = false;
    bool m_opened = false;
    double m_duration = minimumDuration;
    double m_playhead = 0;
    bool m_isPlaying = false;
    bool m_tornDown = false;
};
