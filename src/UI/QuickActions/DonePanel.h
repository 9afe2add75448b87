#pragma once

#include "App/QuickActions/QuickActionCenter.h"
#include "UI/QuickActions/HUDCard.h"

class MediaThumbnail;
class ThumbnailCache;
namespace pv {
class Button;
class Label;
} // namespace pv

/// The card of a quick action that finished with outputs: its file's picture, the file (or how many files),
/// the sizes before and after, how many files could not be finished, and "Show", which shows the outputs in
/// the file manager. One accessibility element whose name reads the card. GUI thread; the cache must outlive
/// it.
class DonePanel final : public HUDCard {
    Q_OBJECT

public:
    DonePanel(ThumbnailCache &thumbnails, const QuickActionCenter::Activity &activity, QWidget *parent = nullptr);

    const QuickActionCenter::Activity &activity() const { return m_activity; }

Q_SIGNALS:
    void showClicked();

private:
    QuickActionCenter::Activity m_activity;
};
