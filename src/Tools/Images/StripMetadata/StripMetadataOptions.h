#pragma once

#include <QList>
#include <QString>

#include <optional>

/// What the strip-metadata tool takes out of a picture.
enum class MetadataScope { location, all };

namespace MetadataScopes {

/// Every scope, in the order the screens list them.
const QList<MetadataScope> &allCases();
/// Stable raw value (also the scope's id): "location", "all".
QString toString(MetadataScope scope);
std::optional<MetadataScope> fromString(const QString &rawValue);
/// "Location (GPS)", "All metadata".
QString title(MetadataScope scope);
/// The line under the title that says what goes and what stays.
QString caption(MetadataScope scope);

} // namespace MetadataScopes

/// The strip-metadata tool's settings. A plain value owned by its model and copied into every job.
struct StripMetadataOptions {
    MetadataScope scope = MetadataScope::location;

    bool operator==(const StripMetadataOptions &) const = default;
};
