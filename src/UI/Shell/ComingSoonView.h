#pragma once

#include "Model/Tool.h"

#include <QWidget>

#include <optional>

/// The stage shown for a tool that cannot be used here: its symbol, its name, one line saying why and, when
/// the user can fix it, a second line saying how. It holds no buttons and no state. GUI thread.
class ComingSoonView final : public QWidget {
    Q_OBJECT

public:
    /// `requirementMet`: whether the machine meets `tool`'s requirement now (read by the caller when building).
    ComingSoonView(const Tool &tool, bool requirementMet, QWidget *parent = nullptr);

    /// The requirement's sentence when it is unmet, else "Coming soon".
    static QString message(const Tool &tool, bool requirementMet);
    /// Where to put a model file, when the unmet requirement is the local language model (which is also the
    /// translation engine); else nothing.
    static std::optional<QString> hint(const Tool &tool, bool requirementMet);
};
