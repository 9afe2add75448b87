/*
 * Makes one preview in a fresh temporary folder, which has to exist before the file path is built
 * and the replacer writes to it.
 */
#include "Tools/Video/ReplaceAudio/ReplaceAudioPreview.h"

#include "Engine/ToolError.h"
#include "Tools/Video/ReplaceAudio/AudioReplacer.h"

#include <QDir>
#include <QUuid>

ReplaceAudioPreview::ReplaceAudioPreview(const QString &videoPath, const QList<AudioClip> &clips, const CancelToken &cancel)
    : m_folder(QDir(QDir::tempPath()).filePath(QLatin1String(prefix) + QStringLiteral("XXXXXX")))
{
    if (!m_folder.isValid())
        throw ToolError(QStringLiteral("Couldn't set up the audio replacement."), m_folder.errorString());
    m_path = m_folder.filePath(QLatin1String(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".mp4"));
    // If this throws, the already built m_folder is still destroyed and takes its contents along.
    AudioReplacer::writePreview(videoPath, clips, m_path, cancel);
}
