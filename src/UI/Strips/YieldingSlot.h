#pragma once

#include "DesignSystem/Kit/Factory.h"

#include <QPointer>
#include <QWidget>

/// Holds the part of a strip row that gives way first when even the compact row is wider than the strip (the
/// result figure): it asks for its content's natural width but accepts any width down to none, lays the
/// content out from its leading edge at no less than the content's own minimum, and clips what does not fit.
/// So the controls a person must read whole (the leading choices, the Options and the main button) keep
/// their width. GUI thread; owns its content.
class YieldingSlot final : public QWidget {
    Q_OBJECT

public:
    /// Builds its content with `content`, itself the parent.
    explicit YieldingSlot(const pv::Factory &content, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_content;
};
