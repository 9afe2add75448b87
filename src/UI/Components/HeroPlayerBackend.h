#pragma once

#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

#include <memory>

class QAudioOutput;
class QVideoSink;

/// The half of a preview player that lives on a thread of its own: the media player and its audio output.
/// Their state changes wait on the media pipeline (opening a file waits for it to pause, letting it go stops
/// its threads, a new video sink reconfigures it), so none of them may run on the GUI thread.
///
/// Made by `start()`, which gives it a new thread with its own event loop; every call below comes queued from
/// `HeroPlayerController` and runs on that thread, and everything the player reports goes back as a signal.
/// `deleteLater()` lets the player go on that thread, then the view, then ends the thread; nothing waits for it.
/// At the application's exit, threads still letting their players go are waited for. Player thread.
class HeroPlayerBackend final : public QObject {
    Q_OBJECT

public:
    /// A backend for `url` on a new thread, which ends once the backend is deleted (with `deleteLater()`).
    /// Nothing is opened until `open()`.
    static HeroPlayerBackend *start(const QUrl &url);
    ~HeroPlayerBackend() override;
    /// How many backends' threads are still running, their own included while they let their players go.
    static qsizetype runningThreads();

    /// Makes the player and opens the file.
    void open();
    void play();
    void pause();
    /// Moves the player to `ms`, or reports `seekIgnored()` when it stands there already: the player ignores
    /// such a seek, and no new frame would come for it.
    void seek(qint64 ms);
    /// Sends the frames to `sink` (none: to nowhere). The sink is kept until the player has let go of it.
    void setView(std::shared_ptr<QVideoSink> sink);
    /// Reports where the player stands, with `asked` handed back so that a late answer can be told apart.
    void reportPosition(quint64 asked);

Q_SIGNALS:
    void durationChanged(qint64 ms);
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void playbackStateChanged(QMediaPlayer::PlaybackState state);
    void positionChanged(qint64 ms);
    void errorOccurred(const QString &message);
    void seekIgnored();
    void positionReported(qint64 ms, quint64 asked);

private:
    explicit HeroPlayerBackend(const QUrl &url);

    QUrl m_url;
    // Declared in the order they may go: the player first (it stops its pipeline and lets the sink go), then
    // its audio output, then the sink.
    std::shared_ptr<QVideoSink> m_view;
    std::unique_ptr<QAudioOutput> m_audio;
    std::unique_ptr<QMediaPlayer> m_player;
};
