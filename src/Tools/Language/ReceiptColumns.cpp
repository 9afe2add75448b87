/*
 * Titles and row fields are paired by position alone, so adding, removing or moving a column means
 * making the same change in both functions, at the same place.
 */
#include "Tools/Language/ReceiptColumns.h"

const QStringList &ReceiptColumns::headers()
{
    static const QStringList names{QStringLiteral("File"),     QStringLiteral("Vendor"),   QStringLiteral("Date"),
                                   QStringLiteral("Currency"), QStringLiteral("Subtotal"), QStringLiteral("Tax"),
                                   QStringLiteral("Total"),    QStringLiteral("Category")};
    return names;
}

QStringList ReceiptColumns::values(const ReceiptRow &row)
{
    return {row.sourceName, row.vendor, row.date, row.currency, row.subtotal, row.tax, row.total, row.category};
}
