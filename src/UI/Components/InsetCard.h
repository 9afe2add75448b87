#pragma once

#include <QWidget>

/// The card of a list inside an editor: the inset glass fill with its thin edge, rounded 18 px; its rows are
/// the caller's children. GUI thread.
class InsetCard final : public QWidget {
    Q_OBJECT

public:
    explicit InsetCard(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// The 1-px hairline between the rows of a list card. GUI thread.
class Hairline final : public QWidget {
    Q_OBJECT

public:
    explicit Hairline(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
