#pragma once

#include "DesignSystem/Typography.h"

#include <QAbstractButton>

/// A text that opens something when clicked, as a web link does: the text in a type token and the accent
/// colour, underlined while the pointer is over it or it has the keyboard focus. Its text is what screen
/// readers read. GUI thread.
class LinkButton final : public QAbstractButton {
    Q_OBJECT

public:
    LinkButton(const QString &text, pv::TypeToken token, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_hovered = false;
};
