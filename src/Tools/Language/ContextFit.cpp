#include "Tools/Language/ContextFit.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kFloorCharacters = 40;
// Token counts do not scale exactly with characters; aim a little below the room so one step usually does.
constexpr double kMargin = 0.9;

double share(const PromptFit &fit)
{
    return fit.available > 0 ? double(fit.needed) / fit.available : std::numeric_limits<double>::infinity();
}

} // namespace

int ContextFit::characterLimit(int maxChars, const Measure &measure)
{
    int limit = maxChars;
    for (;;) {
        const std::optional<PromptFit> fit = measure(limit);
        if (!fit || fit->fits() || limit <= kFloorCharacters)
            return limit;
        const double scaled = limit / share(*fit) * kMargin;
        limit = std::clamp(static_cast<int>(scaled), kFloorCharacters, limit - 1);
    }
}

std::optional<PromptFit> ContextFit::worse(const std::optional<PromptFit> &a, const std::optional<PromptFit> &b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return share(*a) >= share(*b) ? a : b;
}
