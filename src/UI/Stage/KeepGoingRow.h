#pragma once

#include "Model/Tool.h"

#include <QWidget>

#include <functional>

/// "Keep going" and one capsule chip per follow-up tool, side by side on one line, in the given order. A chip
/// named "keepGoing.<tool id>" calls `onChoose` with its tool. GUI thread.
class KeepGoingRow final : public QWidget {
    Q_OBJECT

public:
    KeepGoingRow(const QList<Tool> &tools, std::function<void(const Tool &)> onChoose, QWidget *parent = nullptr);
};
