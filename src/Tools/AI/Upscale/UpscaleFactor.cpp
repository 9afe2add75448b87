/*
 * Converts upscale factors to and from their numeric value and supplies their labels. The
 * enumerator's value is the multiplier itself, so parsing compares numbers against allCases() and
 * gives nothing for others, such as 3.
 */
#include "Tools/AI/Upscale/UpscaleFactor.h"

namespace UpscaleFactors {

const QList<UpscaleFactor> &allCases()
{
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const QList<UpscaleFactor> cases{UpscaleFactor::x2, UpscaleFactor::x4};
    return cases;
}

int rawValue(UpscaleFactor factor)
{
    return int(factor);
}

std::optional<UpscaleFactor> fromRawValue(int rawValue)
{
    for (const UpscaleFactor factor : allCases()) {
        if (int(factor) == rawValue)
            return factor;
    }
    return std::nullopt;
}

QString title(UpscaleFactor factor)
{
    return QString::number(rawValue(factor)) + QChar(0x00D7);
}

QString subtitle(UpscaleFactor factor)
{
    switch (factor) {
    case UpscaleFactor::x2:
        return QStringLiteral("Twice the width and height.");
    case UpscaleFactor::x4:
        return QStringLiteral("Four times the width and height — the most detail.");
    }
    return {};
}

} // namespace UpscaleFactors
