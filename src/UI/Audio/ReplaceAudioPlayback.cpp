/*
 * Stores the playhead and playing state; each change is stored before its signal, so slots read
 * the new value.
 */
#include "UI/Audio/ReplaceAudioPlayback.h"

void ReplaceAudioPlayback::setPlayhead(double playhead)
{
    if (playhead == m_playhead)
        return;
    m_playhead = playhead;
    Q_EMIT playheadChanged();
}

void ReplaceAudioPlayback::setPlaying(bool playing)
{
    if (playing == m_isPlaying)
        return;
    m_isPlaying = playing;
    Q_EMIT isPlayingChanged();
}
