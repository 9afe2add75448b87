#pragma once

#include <QList>
#include <QString>

#include <optional>

/// The spreadsheet format the receipts tool saves. Stored as "xlsx", "csv"; the cases in this order form the
/// picker's list.
enum class ReceiptsOutput { xlsx, csv };

/// The receipts tool's options: a plain value its tool model owns.
struct ReceiptsOptions {
    ReceiptsOutput output = ReceiptsOutput::xlsx;

    friend bool operator==(const ReceiptsOptions &, const ReceiptsOptions &) = default;
};

namespace ReceiptsOutputs {
const QList<ReceiptsOutput> &allCases();
QString toString(ReceiptsOutput output);
/// The case stored exactly as `stored`, or nothing.
std::optional<ReceiptsOutput> fromString(const QString &stored);
QString title(ReceiptsOutput output);
QString subtitle(ReceiptsOutput output);
/// "xlsx" or "csv", without the dot.
QString fileExtension(ReceiptsOutput output);
} // namespace ReceiptsOutputs
