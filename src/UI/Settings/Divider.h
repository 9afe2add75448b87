#pragma once

#include <QWidget>

/// A full-width 1-px line in the separator colour, between parts of a screen. Takes no clicks. GUI thread.
class Divider final : public QWidget {
    Q_OBJECT

public:
    explicit Divider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
