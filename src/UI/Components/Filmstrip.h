#pragma once

#include "UI/Components/FilmstripPlan.h"
#include "Util/CacheLoads.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <optional>

class CancelToken;
class QThreadPool;

/// A video shown as a row of still frames taken evenly over its length, as many as fit the strip (see
/// FilmstripPlan). The frames are key frames made on the preview pool while the view is shown; a load
/// starts when the view appears and again when its file or whole-number size changes, is dropped when the
/// view hides or a newer load starts, and gives up after `loadDeadline`. A result is applied only while it
/// is the view's latest load; a load that yields no frames keeps what is shown. Until the first frames
/// arrive the strip is a quiet fill. GUI thread; the pool (not owned) must outlive the view.
class Filmstrip final : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds loadDeadline{10};

    Filmstrip(QThreadPool &pool, QUrl url, double duration, QWidget *parent = nullptr);
    ~Filmstrip() override;

    void setSource(const QUrl &url, double duration);

    /// The frames shown, left to right.
    const QList<QImage> &frames() const { return m_frames; }
    /// How many loads have started making frames (a load whose frames are already shown starts none).
    int loadsStarted() const { return m_loadsStarted; }

    /// Makes the frames of `plan` from the file at `path`, skipping those that fail. Blocking, any worker
    /// thread. Throws Cancelled when `cancel` fires; a file that cannot be opened gives none (logged).
    static QList<QImage> makeFrames(const QString &path, const FilmstripPlan &plan, const CancelToken &cancel);

    QSize sizeHint() const override { return {600, 44}; }

Q_SIGNALS:
    /// A load came back (with frames or without); tests wait for it.
    void loadFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void restartTask();
    void dropLoad();

    QUrl m_url;
    double m_duration = 0;
    QList<QImage> m_frames;
    std::optional<QString> m_loadedKey;
    QString m_taskKey; // the key of the task last run while shown; empty while hidden
    QFuture<std::optional<QList<QImage>>> m_future;
    quint64 m_generation = 0;
    int m_loadsStarted = 0;
    QTimer m_deadline;
    CacheLoads m_loads; // last: goes first, so no load hands back into a view that is gone
};
