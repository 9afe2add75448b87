#pragma once

#include <QObject>

/// The replace-audio editor's playback state as the views read it: where the playhead stands (seconds into
/// the video) and whether the preview plays. Setting a value it already has notifies nobody. GUI thread.
class ReplaceAudioPlayback final : public QObject {
    Q_OBJECT
    Q_PROPERTY(double playhead READ playhead WRITE setPlayhead NOTIFY playheadChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying WRITE setPlaying NOTIFY isPlayingChanged)

public:
    using QObject::QObject;

    double playhead() const { return m_playhead; }
    void setPlayhead(double playhead);
    bool isPlaying() const { return m_isPlaying; }
    void setPlaying(bool playing);

Q_SIGNALS:
    void playheadChanged();
    void isPlayingChanged();

private:
    double m_playhead = 0;
    bool m_isPlaying = false;
};
