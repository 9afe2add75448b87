#pragma once

#include "App/QuickActions/QuickActionCenter.h"
#include "UI/QuickActions/HUDCard.h"

class MediaThumbnail;
class ProgressTrack;
class ThumbnailCache;
namespace pv {
class Button;
class Label;
} // namespace pv

/// The card of the quick action that runs now: its file's picture, what it does and to which files, a
/// progress bar, the percentage with the time left, "Cancel", and how many requests wait behind it. One
/// accessibility container of its parts. Updated in place. GUI thread; the cache must outlive it.
class RunningPanel final : public HUDCard {
    Q_OBJECT

public:
    RunningPanel(ThumbnailCache &thumbnails, QWidget *parent = nullptr);

    void setActivity(const QuickActionCenter::Activity &activity, int waiting);

Q_SIGNALS:
    void cancelClicked();

private:
    MediaThumbnail *m_thumb;
    pv::Label *m_headline;
    pv::Label *m_files;
    ProgressTrack *m_progress;
    pv::Label *m_percent;
    pv::Label *m_timeLeft;
    pv::Button *m_cancel;
    pv::Label *m_waiting;
};
