#pragma once

#include "DesignSystem/Kit/Button.h"

#include <functional>

/// The last row of a file list: a wide, quiet "Add more…" button whose hover fades in a quaternary fill.
/// It installs no shortcut: Ctrl+O belongs to the application's Add Files command. GUI thread.
class AddMoreRow final : public pv::Button {
    Q_OBJECT

public:
    static constexpr int minimumHeight = 56;

    explicit AddMoreRow(std::function<void()> action, QWidget *parent = nullptr);
};
