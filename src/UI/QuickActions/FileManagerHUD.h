#pragma once

#include "DesignSystem/Kit/KeyedList.h"

#include <QRegion>
#include <QUuid>
#include <QWidget>

#include <memory>

class FailedPanel;
class QuickActionCenter;
class RunningPanel;
class ThumbnailCache;

/// The HUD's column of cards, 12 points apart: one done card per finished request still on show (oldest
/// first, the newest lowest), then the card of the request that runs now or, when nothing runs and the last
/// request failed, the failure card. Follows the centre's signals; its buttons call the centre back.
/// GUI thread; the centre and the cache must outlive it.
class FileManagerHUD final : public QWidget {
    Q_OBJECT

public:
    FileManagerHUD(QuickActionCenter &center, ThumbnailCache &thumbnails, QWidget *parent = nullptr);
    ~FileManagerHUD() override;

    /// The area of the cards shown, in this widget's coordinates.
    QRegion cardRegion() const;

Q_SIGNALS:
    /// The cards changed (one came, went or changed its height).
    void cardsChanged();

private:
    void refresh();

    QuickActionCenter &m_center;
    ThumbnailCache &m_thumbnails;
    std::unique_ptr<pv::KeyedList<QUuid>> m_done;
    RunningPanel *m_running;
    FailedPanel *m_failed;
};
