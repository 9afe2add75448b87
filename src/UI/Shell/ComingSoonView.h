#pragma once

#include "Model/Tool.h"

#include <QWidget>

/// The stage shown for a tool that cannot be used here: its symbol, its name and one line saying why. It
/// holds no buttons and no state. GUI thread.
class ComingSoonView final : public QWidget {
    Q_OBJECT

public:
    /// `requirementMet`: whether the machine meets `tool`'s requirement now (read by the caller when building).
    ComingSoonView(const Tool &tool, bool requirementMet, QWidget *parent = nullptr);

    /// The requirement's sentence when it is unmet, else "Coming soon".
    static QString message(const Tool &tool, bool requirementMet);
};
