/*
 * Translates the output choice to and from its stored name and supplies its display texts. The
 * two-way conditionals treat whatever is not xlsx as CSV, so a further case needs each of them
 * changed.
 */
#include "Tools/Language/ReceiptsOptions.h"

#include "Tools/Shared/StringValues.h"

namespace ReceiptsOutputs {

const QList<ReceiptsOutput> &allCases()
{
    static const QList<ReceiptsOutput> cases{ReceiptsOutput::xlsx, ReceiptsOutput::csv};
    return cases;
}

QString toString(ReceiptsOutput output)
{
    return output == ReceiptsOutput::xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv");
}

std::optional<ReceiptsOutput> fromString(const QString &stored)
{
    // Reading goes through `toString`, so the stored names are spelled in one place.
    return fromStringValue<ReceiptsOutput>(allCases(), stored, &toString);
}

QString title(ReceiptsOutput output)
{
    return output == ReceiptsOutput::xlsx ? QStringLiteral("Excel (XLSX)") : QStringLiteral("CSV");
}

QString subtitle(ReceiptsOutput output)
{
    return output == ReceiptsOutput::xlsx ? QStringLiteral("Opens in Numbers or Excel")
                                          : QStringLiteral("A plain comma-separated file");
}

QString fileExtension(ReceiptsOutput output)
{
    // The stored name doubles as the extension; changing one changes the other.
    return toString(output);
}

} // namespace ReceiptsOutputs
