#pragma once

#include <QWidget>

class AppModel;
class FileSlot;
class ThumbnailCache;

/// The empty slot for the one video a tool works on: a video `FileSlot` ("Video", "Drop a video, or choose
/// one", "Choose video"), at most 780 points wide with 32 points on each side. A drop or the chooser hands the
/// files to `AppModel::setSlotVideo`, which keeps the first video. GUI thread; the model and cache outlive it.
class VideoSlot final : public QWidget {
    Q_OBJECT

public:
    VideoSlot(AppModel &app, ThumbnailCache &thumbnails, QWidget *parent = nullptr);

    FileSlot *slot() const { return m_slot; }

    /// Asks the app's chooser for one video and makes it the tool's video; cancelling does nothing.
    static void pickVideo(AppModel &app);

private:
    FileSlot *m_slot;
};
