/*
 * Lists the password tool's modes and converts them to and from their raw values.
 */
#include "Tools/PDF/Password/PdfPasswordOptions.h"

namespace PdfPasswordModes {

const QList<PdfPasswordMode> &allCases()
{
    static const QList<PdfPasswordMode> cases{PdfPasswordMode::add, PdfPasswordMode::remove};
    return cases;
}

QString toString(PdfPasswordMode mode)
{
    return mode == PdfPasswordMode::add ? QStringLiteral("add") : QStringLiteral("remove");
}

std::optional<PdfPasswordMode> fromString(const QString &rawValue)
{
    // The comparison is exact, so "add" is found, while "Add" or an empty text gives nothing.
    for (const PdfPasswordMode mode : allCases()) {
        if (toString(mode) == rawValue)
            return mode;
    }
    return std::nullopt;
}

} // namespace PdfPasswordModes
