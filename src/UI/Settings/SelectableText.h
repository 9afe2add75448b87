#pragma once

#include "DesignSystem/Typography.h"

#include <QLabel>

#include <optional>

/// A text the user can select and copy, with mouse or keyboard: plain text (never rich text, whatever it
/// holds), in a type token and its colour (or `color`), wrapping onto as many lines as it needs. Screen
/// readers read it as static text. In front of a backdrop its colour is made readable over what lies under
/// it (`pv::readableColor`). GUI thread.
class SelectableText final : public QLabel {
    Q_OBJECT

public:
    SelectableText(const QString &text, pv::TypeToken token, std::optional<pv::Dyn> color, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void followAppearance();

    std::optional<pv::Dyn> m_color;
    bool m_following = false;
};
