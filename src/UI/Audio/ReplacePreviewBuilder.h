#pragma once

#include "Platform/Core/CancelToken.h"
#include "Platform/Core/WorkQueue.h"
#include "Tools/Video/ReplaceAudio/AudioClip.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class ReplaceAudioPreview;

/// Makes the replace-audio preview files in the lengthy lane, newest only: each `build` cancels the one still
/// running, and a build overtaken by a newer one never reports. The newest build's file is handed over through
/// `built` (shared: the file stays while someone holds it, and goes with its last holder); a build that fails
/// hands over nothing, so the video plays with its own sound. A build copies a whole video, so it never runs in
/// the lanes of the thumbnails and film strips. GUI thread.
class ReplacePreviewBuilder final : public QObject {
    Q_OBJECT

public:
    explicit ReplacePreviewBuilder(QObject *parent = nullptr);
    /// Cancels the build still running without waiting for it (a cancelled export stops within a fraction of
    /// a second); its file is removed as it stops.
    ~ReplacePreviewBuilder() override;

    /// Starts a build of `clips` over the video at `videoPath`.
    void build(const QString &videoPath, const QList<AudioClip> &clips);
    /// Cancels the build still running; nothing more is reported for it.
    void cancel();
    bool isBuilding() const { return m_building; }
    /// How many builds have started.
    int buildsStarted() const { return m_generation; }

Q_SIGNALS:
    /// The newest build ended: its file, or null when it could not be made.
    void built(std::shared_ptr<const ReplaceAudioPreview> preview);

private:
    void finished(int generation, std::shared_ptr<const ReplaceAudioPreview> preview);

    CancelToken m_cancel;
    int m_generation = 0;
    bool m_building = false;
    WorkQueue m_builds; // one build at a time
};
