#pragma once

#include "DesignSystem/Kit/Factory.h"
#include "DesignSystem/Kit/PopoverLayer.h"

#include <QAbstractButton>
#include <QPointer>

namespace pv {
class SymbolView;
}

/// The 44-px Options button of a strip: a slider symbol on inset glass. A click opens the tool's option panel
/// (built by `content` each time it opens, 300 px wide, at most 520 px high) in an in-window popover; a second
/// click, a click outside or Escape closes it. GUI thread; the panel belongs to the popover.
class OptionsButton final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int side = 44;
    static constexpr int panelWidth = 300;
    static constexpr int panelMaxHeight = 520;

    explicit OptionsButton(pv::Factory content, QWidget *parent = nullptr);
    ~OptionsButton() override;

    bool isPresented() const { return m_popover != nullptr; }
    /// The open popover, or null.
    pv::PopoverLayer *popover() const { return m_popover; }

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void changeEvent(QEvent *event) override;

private:
    void toggle();

    pv::Factory m_content;
    pv::SymbolView *m_symbol;
    QPointer<pv::PopoverLayer> m_popover;
};
