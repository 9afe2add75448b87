#pragma once

#include <functional>
#include <memory>

class QuickActionCenter;

/// The floating window that shows the quick-action centre's progress. The application model makes one per
/// run through the installed factory and starts its observation once. GUI thread.
class QuickActionHud {
public:
    virtual ~QuickActionHud() = default;
    /// Starts following the centre's state; called exactly once, right after it is made.
    virtual void observe() = 0;
};

/// Makes the HUD for `center`, which outlives it. Installed by the screens, which own the window code.
using QuickActionHudFactory = std::function<std::unique_ptr<QuickActionHud>(QuickActionCenter &center)>;
