#pragma once

#include <QWidget>

/// The application's thin capsule progress bar: a hair-coloured track with an ember fill from the leading
/// edge, `fraction` of the width (clamped to 0…1; a fraction that is not a finite number draws as 0). It keeps no
/// state beyond what it draws and takes whatever width its layout gives it. GUI thread.
class ProgressTrack final : public QWidget {
    Q_OBJECT

public:
    explicit ProgressTrack(double fraction = 0, int height = 5, bool gradient = false, QWidget *parent = nullptr);

    double fraction() const { return m_fraction; }
    void setFraction(double fraction);
    bool gradient() const { return m_gradient; }
    void setGradient(bool gradient);
    /// Fixes the bar's thickness in pixels.
    void setBarHeight(int height);

    /// The share of the width filled for `fraction`: clamped to 0…1, anything not finite as 0.
    static double drawnFraction(double fraction);
    /// The fill's rectangle inside `track` for `fraction`, at the leading edge of `direction`; empty at 0.
    static QRectF fillRect(const QRectF &track, double fraction, Qt::LayoutDirection direction);

    QSize sizeHint() const override { return {100, height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction = 0;
    bool m_gradient = false;
};
