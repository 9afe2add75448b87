#pragma once

#include "DesignSystem/Kit/Segmented.h"

/// The strip's glass segmented control over a few short choices: the kit's segmented picker in its glass look,
/// as wide as its titles. A click emits `selected(id)`; the owner writes its model and hands the selection back
/// with `setSelection`. GUI thread.
class GlassSegmented final : public pv::Segmented {
    Q_OBJECT

public:
    GlassSegmented(QList<pv::Choice> options, QString selection, QWidget *parent = nullptr)
        : pv::Segmented(std::move(options), std::move(selection), glassLook(), parent)
    {
    }
};
