#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class QSettings;
class QWidget;

/// Keeps a top-level window usable on whatever screen it is on: at least `minimumSize`, at most its screen's
/// available area, and inside that area, checked when it is shown and whenever it moves to another screen
/// (on Wayland, where a client cannot place its window, only the size is kept). It also restores the frame
/// remembered under `key` and remembers it again when the window hides. GUI thread; a child of `window`;
/// `settings` must outlive it.
class WindowFrameKeeper final : public QObject {
    Q_OBJECT

public:
    static constexpr QSize minimumSize{960, 640};

    WindowFrameKeeper(QWidget *window, QSettings &settings, const QString &key);

    /// Gives the window its remembered frame, if one was saved; call before the first show.
    void restore();
    /// Remembers the window's frame and the geometry of its screen.
    void save();
    /// Sizes and moves the window into its screen's available area now.
    void clamp();

    /// `frame` no larger than `available` and moved inside it; a frame that must stay larger (a screen
    /// smaller than the minimum) keeps its top-left corner in view. Pure.
    static QRect clampedFrame(const QRect &frame, const QRect &available);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchScreen();

    QWidget *m_window;
    QSettings &m_settings;
    QString m_key;
    QMetaObject::Connection m_screenWatch;
};
