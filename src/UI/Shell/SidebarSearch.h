#pragma once

#include "DesignSystem/Kit/Button.h"

#include <functional>

/// The sidebar's search button: "Search <count> tools" with the Ctrl+K chip on a capsule. GUI thread.
class SidebarSearch final : public pv::Button {
    Q_OBJECT

public:
    SidebarSearch(int count, std::function<void()> action, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
