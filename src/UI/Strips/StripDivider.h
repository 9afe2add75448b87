#pragma once

#include <QWidget>

/// The thin vertical rule between a strip's leading part and its result: 1 px of `hair`, 20 px short of the
/// row's top and bottom. Decorative. GUI thread.
class StripDivider final : public QWidget {
    Q_OBJECT

public:
    static constexpr int inset = 20;

    explicit StripDivider(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {1, 2 * inset + 1}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
