#pragma once

#include "UI/Strips/MainButton.h"
#include "UI/Strips/StripFrame.h"

#include "DesignSystem/Kit/Factory.h"

#include <optional>

/// The standard strip: leading controls, a divider and the result figure (when there is one), flexible space,
/// the Options button (only with an options panel) and the main button, 18 px apart. Each slot factory runs
/// once per row variant (full and compact). GUI thread.
class ControlStrip final : public StripFrame {
    Q_OBJECT

public:
    struct Spec {
        pv::Factory leading;
        pv::Factory result;
        /// The panel the Options button opens; absent: no Options button.
        std::optional<pv::Factory> options;
        MainButton::Spec main;
    };

    explicit ControlStrip(Spec spec, QWidget *parent = nullptr);
};
