#pragma once

#include "UI/Components/FilmstripPlan.h"

#include <QImage>
#include <QList>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <optional>

class BackgroundWork;
class QThreadPool;

/// A video shown as a row of still frames taken evenly over its length, as many as fit the strip (see
/// FilmstripPlan). The frames are key frames (FilmstripFrames) made on the preview pool through the view's
/// BackgroundWork while the view is shown; a load starts when the view appears and again when its file or
/// whole-number size changes, is dropped when the view hides or a newer load starts, and gives up after
/// `loadDeadline`. A dropped load's token stops its decode. A result is applied only while it is the view's
/// latest load; a load that yields no frames keeps what is shown. Until the first frames arrive the strip
/// is a quiet fill. GUI thread; the pool (not owned) must outlive the view and the load it may leave
/// stopping.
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
    int m_loadsStarted = 0;
    QTimer m_deadline;
    BackgroundWork *m_work; // its token stops the decode; a result it drops is never applied
};
