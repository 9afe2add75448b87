#pragma once

#include "DesignSystem/Kit/CardShadow.h"

#include <QWidget>

#include <functional>

class QPushButton;
namespace pv {
class Button;
}

/// The invitation to add Pellovane's actions to the file manager's right-click menu, shown once after the
/// first successful job: the menu symbol, a title and a line, "Enable" and a close button ("Dismiss"). At
/// most 520 points wide, on a glass card with a shadow; the layer that holds it places it. It keeps no state.
/// GUI thread.
class FileManagerTipBanner final : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxWidth = 520;

    FileManagerTipBanner(std::function<void()> onEnable, std::function<void()> onDismiss, QWidget *parent = nullptr);

    QPushButton *enableButton() const { return m_enable; }
    pv::Button *dismissButton() const { return m_dismiss; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_enable;
    pv::Button *m_dismiss;
    pv::ShadowCaster m_shadow;
};
