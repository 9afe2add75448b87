/*
 * Turns the page editor's output modes into stored values and display texts, and its split setting
 * into a usable page count. The mode functions are plain lookups without shared mutable state.
 * Reading a stored value goes through allCases and toString, so a new mode has to be added to both
 * before it can be read back.
 */
#include "Tools/PDF/Pages/PdfPagesOptions.h"

#include <cmath>
#include <limits>

namespace PdfOutputModes {

const QList<PdfOutputMode> &allCases()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid for callers.
    static const QList<PdfOutputMode> cases{PdfOutputMode::mergeOne, PdfOutputMode::separateDocs,
                                            PdfOutputMode::extractSelected, PdfOutputMode::splitEveryN,
                                            PdfOutputMode::splitBySelection};
    return cases;
}

QString toString(PdfOutputMode mode)
{
    switch (mode) {
    case PdfOutputMode::mergeOne:
        return QStringLiteral("mergeOne");
    case PdfOutputMode::separateDocs:
        return QStringLiteral("separateDocs");
    case PdfOutputMode::extractSelected:
        return QStringLiteral("extractSelected");
    case PdfOutputMode::splitEveryN:
        return QStringLiteral("splitEveryN");
    case PdfOutputMode::splitBySelection:
        return QStringLiteral("splitBySelection");
    }
    // Reached only by a value outside the enum; the empty text matches no mode's raw value.
    return QString();
}

std::optional<PdfOutputMode> fromString(const QString &rawValue)
{
    // Searching through toString keeps the two directions in step: "splitEveryN" finds its mode,
    // while "spliteveryn" and an empty text find none.
    for (const PdfOutputMode mode : allCases()) {
        if (toString(mode) == rawValue)
            return mode;
    }
    return std::nullopt;
}

QString title(PdfOutputMode mode)
{
    switch (mode) {
    case PdfOutputMode::mergeOne:
        return QStringLiteral("Save as one PDF");
    case PdfOutputMode::separateDocs:
        return QStringLiteral("Save each document separately");
    case PdfOutputMode::extractSelected:
        return QStringLiteral("Extract selected pages");
    case PdfOutputMode::splitEveryN:
        return QStringLiteral("Split every N pages");
    case PdfOutputMode::splitBySelection:
        return QStringLiteral("Split at selected pages");
    }
    return QString();
}

QString subtitle(PdfOutputMode mode)
{
    switch (mode) {
    case PdfOutputMode::mergeOne:
        return QStringLiteral("Merge everything, in this order");
    case PdfOutputMode::separateDocs:
        return QStringLiteral("One file per document");
    case PdfOutputMode::extractSelected:
        return QStringLiteral("Just the pages you picked");
    case PdfOutputMode::splitEveryN:
        return QStringLiteral("Fixed-size chunks");
    case PdfOutputMode::splitBySelection:
        return QStringLiteral("A new file at each selected page");
    }
    return QString();
}

bool needsSelection(PdfOutputMode mode)
{
    return mode == PdfOutputMode::extractSelected || mode == PdfOutputMode::splitBySelection;
}

} // namespace PdfOutputModes

int PdfPagesOptions::splitEveryPages() const
{
    // NaN and both infinities stop here, so positive infinity gives 1 and not the largest integer.
    if (!std::isfinite(splitEvery) || splitEvery < 2)
        return 1;
    // Converting a double beyond the int range is undefined behaviour, so large values must be
    // caught before the cast below, which turns 10.9 into 10.
    if (splitEvery >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(std::trunc(splitEvery));
}
