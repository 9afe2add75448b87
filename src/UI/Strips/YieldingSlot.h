#pragma once

#include "DesignSystem/Kit/Factory.h"

#include <QPointer>
#include <QWidget>

/// Holds the part of a strip row that gives way first when even the compact row is wider than the strip (the
/// result figure): it asks for its content's natural width but accepts any width down to none, and lays the
/// content out from its leading edge as wide as it gets, down to the content's own minimum. Below that it
/// hides the content whole rather than show it cut, until the row gives it room again. So the controls a
/// person must read whole (the leading choices, the Options and the main button) keep their width, and what
/// is shown of the result is shown whole. GUI thread; owns its content.
class YieldingSlot final : public QWidget {
    Q_OBJECT

public:
    /// Builds its content with `content`, itself the parent.
    explicit YieldingSlot(const pv::Factory &content, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    /// Whether the slot is too narrow for its content, which it hides.
    bool hasGivenWay() const { return m_givenWay; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// The slot hid its content for want of room (`given`), or showed it again.
    void givenWayChanged(bool given);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_content;
    bool m_givenWay = false;
};
