#pragma once

#include "Tools/Language/ReceiptRow.h"

#include <QStringList>

/// The receipts spreadsheet's eight columns, in order: File, Vendor, Date, Currency, Subtotal, Tax, Total,
/// Category. Pure.
namespace ReceiptColumns {

const QStringList &headers();

/// The row's values in the order of `headers()`, exactly as stored.
QStringList values(const ReceiptRow &row);

} // namespace ReceiptColumns
