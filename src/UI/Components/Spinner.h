#pragma once

#include <QWidget>

class QVariantAnimation;

/// A circling arc in the text colour, `size` px square, turning only while shown (no timer runs while it is
/// hidden). Decoration: whatever it stands beside says what is happening. GUI thread.
class Spinner final : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(int size, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_turn;
    double m_angle = 0;
};
