#pragma once

#include <QWidget>

class QPainter;

/// A 4-px accent capsule that fills from the leading edge by a fraction; values outside 0…1 are clamped.
/// Assistive technologies read it as "Progress" with the whole percentage. GUI thread.
class AccentProgressBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 4;

    explicit AccentProgressBar(double progress = 0, QWidget *parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    /// The bar's spoken value: the truncated percentage followed by " percent".
    static QString accessibleValue(double progress);
    /// The fraction drawn for `progress`: clamped to 0…1, NaN as 0.
    static double drawnFraction(double progress);

    /// Draws the bar's look for `progress` into `track` (also used where a row is painted without widgets);
    /// colours come from `style`'s palette.
    static void paint(QPainter &painter, const QWidget *style, const QRectF &track, double progress);

    QSize sizeHint() const override { return {120, barHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_progress = 0;
};
