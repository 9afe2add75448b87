#pragma once

#include "Model/Tool.h"

#include <QWidget>

/// Heads a tool's panel: the tool's symbol (22 px in a 28-px box, top-aligned), its name and its summary,
/// which wraps under the name. GUI thread.
class ToolHeader final : public QWidget {
    Q_OBJECT

public:
    explicit ToolHeader(const Tool &tool, QWidget *parent = nullptr);
};
