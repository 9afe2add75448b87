/*
 * Names the canvas choices and computes the frame size for each. The size calculation drops
 * unusable clip sizes, picks a frame from the first or the longest remaining side, and evens both
 * sides last, so every case goes through the same final step. Parsing a name runs over the list of
 * cases and compares with their written form, so a new case has to be added to both the list and
 * the switches.
 */
#include "Tools/Video/Merge/MergeCanvas.h"

#include "Tools/Shared/StringValues.h"

#include <algorithm>
#include <cmath>

namespace MergeCanvases {

namespace {

double even(double value)
{
    // The cast drops any fraction and clearing the lowest bit rounds down: 563 gives 562, while 0,
    // 1 and 2 all give 2.
    const auto whole = static_cast<long long>(value);
    return whole < 3 ? 2.0 : double(whole & ~1LL);
}

} // namespace

const QList<MergeCanvas> &allCases()
{
    static const QList<MergeCanvas> cases{MergeCanvas::matchFirst, MergeCanvas::landscape, MergeCanvas::portrait,
                                          MergeCanvas::square};
    return cases;
}

QString toString(MergeCanvas canvas)
{
    switch (canvas) {
    case MergeCanvas::matchFirst:
        return QStringLiteral("matchFirst");
    case MergeCanvas::landscape:
        return QStringLiteral("landscape");
    case MergeCanvas::portrait:
        return QStringLiteral("portrait");
    case MergeCanvas::square:
        return QStringLiteral("square");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::optional<MergeCanvas> fromString(const QString &value)
{
    return fromStringValue<MergeCanvas>(allCases(), value, [](MergeCanvas candidate) { return toString(candidate); });
}

QSizeF size(MergeCanvas canvas, const QList<QSizeF> &displaySizes)
{
    QList<QSizeF> kept;
    for (const QSizeF &size : displaySizes) {
        if (size.width() > 0 && size.height() > 0)
            kept.append(size);
    }
    if (kept.isEmpty())
        return QSizeF(1920, 1080);
    double longest = 0;
    for (const QSizeF &size : kept)
        longest = std::max({longest, size.width(), size.height()});
    // Both sides come from the unrounded longest side. A longest side of 1000 gives 1000 and
    // 562.5, rounded to 563 and later evened to 562.
    const double l = std::round(longest);
    const double s = std::round(longest * 9.0 / 16.0);
    QSizeF chosen;
    switch (canvas) {
    // The first usable size counts, which is not the first clip's when that one was dropped above.
    case MergeCanvas::matchFirst:
        chosen = QSizeF(std::round(kept.first().width()), std::round(kept.first().height()));
        break;
    case MergeCanvas::landscape:
        chosen = QSizeF(l, s);
        break;
    case MergeCanvas::portrait:
        chosen = QSizeF(s, l);
        break;
    case MergeCanvas::square:
        chosen = QSizeF(l, l);
        break;
    }
    return QSizeF(even(chosen.width()), even(chosen.height()));
}

} // namespace MergeCanvases
