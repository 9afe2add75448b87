/*
 * Converts the subtitle enums to and from string ids, supplies display titles, and turns a font
 * size choice into a pixel size. Parsing searches the list of cases for one whose id equals the
 * given string, so there is no separate parsing table. A new enumerator therefore has to be added
 * both to its list and to its toString switch before it can be read back.
 */
#include "Tools/Video/Subtitles/SubtitlesOptions.h"

#include <algorithm>
#include <cmath>

namespace {

// Linear search with exact comparison, so "SRT" does not find "srt". Enum is deduced from both the
// list and the function pointer, which must agree.
template <typename Enum>
std::optional<Enum> caseNamed(const QList<Enum> &cases, const QString &value, QString (*name)(Enum))
{
    const auto found = std::find_if(cases.cbegin(), cases.cend(), [&](Enum item) { return name(item) == value; });
    if (found == cases.cend())
        return std::nullopt;
    return *found;
}

} // namespace

namespace SubtitleOutputs {

const QList<SubtitleOutput> &allCases()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const QList<SubtitleOutput> cases{SubtitleOutput::burnIn, SubtitleOutput::srt, SubtitleOutput::vtt};
    return cases;
}

QString toString(SubtitleOutput output)
{
    switch (output) {
    case SubtitleOutput::burnIn:
        return QStringLiteral("burnIn");
    case SubtitleOutput::srt:
        return QStringLiteral("srt");
    case SubtitleOutput::vtt:
        return QStringLiteral("vtt");
    }
    // Only a value outside the enumerators gets here and yields a null string.
    return {};
}

std::optional<SubtitleOutput> fromString(const QString &value)
{
    return caseNamed(allCases(), value, &toString);
}

} // namespace SubtitleOutputs

namespace CaptionPositions {

const QList<CaptionPosition> &allCases()
{
    static const QList<CaptionPosition> cases{CaptionPosition::bottom, CaptionPosition::top};
    return cases;
}

QString toString(CaptionPosition position)
{
    switch (position) {
    case CaptionPosition::bottom:
        return QStringLiteral("bottom");
    case CaptionPosition::top:
        return QStringLiteral("top");
    }
    return {};
}

std::optional<CaptionPosition> fromString(const QString &value)
{
    return caseNamed(allCases(), value, &toString);
}

// Kept apart from toString, so the displayed wording can change without affecting the ids that
// fromString accepts.
QString title(CaptionPosition position)
{
    switch (position) {
    case CaptionPosition::bottom:
        return QStringLiteral("Bottom");
    case CaptionPosition::top:
        return QStringLiteral("Top");
    }
    return {};
}

} // namespace CaptionPositions

namespace CaptionFontSizes {

namespace {

double heightFraction(CaptionFontSize size)
{
    switch (size) {
    case CaptionFontSize::small:
        return 0.045;
    case CaptionFontSize::medium:
        return 0.06;
    case CaptionFontSize::large:
        return 0.078;
    }
    // The same share as medium, for a value outside the enumerators.
    return 0.06;
}

} // namespace

const QList<CaptionFontSize> &allCases()
{
    static const QList<CaptionFontSize> cases{CaptionFontSize::small, CaptionFontSize::medium, CaptionFontSize::large};
    return cases;
}

QString toString(CaptionFontSize size)
{
    switch (size) {
    case CaptionFontSize::small:
        return QStringLiteral("small");
    case CaptionFontSize::medium:
        return QStringLiteral("medium");
    case CaptionFontSize::large:
        return QStringLiteral("large");
    }
    return {};
}

std::optional<CaptionFontSize> fromString(const QString &value)
{
    return caseNamed(allCases(), value, &toString);
}

QString title(CaptionFontSize size)
{
    switch (size) {
    case CaptionFontSize::small:
        return QStringLiteral("Small");
    case CaptionFontSize::medium:
        return QStringLiteral("Medium");
    case CaptionFontSize::large:
        return QStringLiteral("Large");
    }
    return {};
}

double points(CaptionFontSize size, double videoHeight)
{
    // The floor applies after rounding. Small text on a 240-pixel-high frame gives 10.8, then 11,
    // and ends at 14; it stays at 14 up to a height of 322 and reaches 15 at 323. A height of 0
    // also gives 14.
    return std::max(std::round(heightFraction(size) * videoHeight), 14.0);
}

} // namespace CaptionFontSizes
