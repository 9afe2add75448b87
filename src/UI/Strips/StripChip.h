#pragma once

#include "DesignSystem/Kit/Button.h"

#include <QString>

#include <functional>

namespace pv {
class SymbolView;
}

/// A toggle chip of a strip: symbol and title on a 44-px plate, drawn ember while on. A click runs `action`;
/// the owner turns the chip on or off with `setOn` from its model. GUI thread.
class StripChip final : public pv::Button {
    Q_OBJECT

public:
    StripChip(const QString &title, const QString &symbol, bool isOn, std::function<void()> action,
              QWidget *parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void nextCheckState() override {}

private:
    std::function<void()> m_action;
    pv::SymbolView *m_symbol;
};
