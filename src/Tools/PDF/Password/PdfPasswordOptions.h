#pragma once

#include <QList>
#include <QString>

#include <optional>

/// Whether the password tool protects a PDF or writes an unprotected copy of it.
enum class PdfPasswordMode { add, remove };

namespace PdfPasswordModes {

/// Every mode, in the order the picker lists them.
const QList<PdfPasswordMode> &allCases();
/// Stable raw value (also the id): "add", "remove".
QString toString(PdfPasswordMode mode);
std::optional<PdfPasswordMode> fromString(const QString &rawValue);

} // namespace PdfPasswordModes

/// The password tool's settings. A plain value owned by its model.
struct PdfPasswordOptions {
    PdfPasswordMode mode = PdfPasswordMode::add;

    bool operator==(const PdfPasswordOptions &) const = default;
};
