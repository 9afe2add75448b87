/*
 * Shrinks a character limit until the model's measurement of the resulting request fits, cuts text
 * to such a limit at sentence ends where possible, and picks the tighter of two measurements.
 */
#include "Tools/Language/ContextFit.h"

#include "Platform/Language/TextBoundaries.h"

#include <algorithm>

namespace {

constexpr int kFloorCharacters = 40;
// Token counts do not scale exactly with characters; aim a little below the room so one step usually does.
constexpr double kMargin = 0.9;

} // namespace

int ContextFit::characterLimit(int maxChars, const Measure &measure)
{
    int limit = maxChars;
    for (;;) {
        const std::optional<PromptFit> fit = measure(limit);
        if (!fit || fit->fits() || limit <= kFloorCharacters)
            return limit;
        const double scaled = limit / fit->share() * kMargin;
        // A limit of 1000 with a share of 2 becomes 1000 / 2 * 0.9 = 450. The cap of limit - 1
        // makes every round smaller, so the loop ends even when the scaled value would not shrink.
        limit = std::clamp(static_cast<int>(scaled), kFloorCharacters, limit - 1);
    }
}

QString ContextFit::leading(const QString &text, int maxChars)
{
    if (TextBoundaries::graphemeCount(text) <= maxChars)
        return text;
    QString kept;
    int used = 0;
    for (const QString &sentence : TextBoundaries::sentences(text)) {
        const int length = TextBoundaries::graphemeCount(sentence);
        if (used + length > maxChars)
            break;
        kept += sentence;
        used += length;
    }
    return kept.isEmpty() ? text.left(TextBoundaries::graphemeOffset(text, maxChars)) : kept;
}

std::optional<PromptFit> ContextFit::worse(const std::optional<PromptFit> &a, const std::optional<PromptFit> &b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return a->share() >= b->share() ? a : b;
}
