#pragma once

#include <QString>

#include <array>
#include <optional>

/// How alike two files must be to count as duplicates. Stored by its string value.
enum class DuplicateSensitivity { similar, exact };

/// What happens to the duplicates once found. Stored by its string value.
enum class DedupeAction { removeDuplicates, saveUnique };

namespace DuplicateSensitivities {
inline constexpr std::array<DuplicateSensitivity, 2> all{DuplicateSensitivity::similar, DuplicateSensitivity::exact};
/// "similar", "exact".
QString toString(DuplicateSensitivity sensitivity);
std::optional<DuplicateSensitivity> fromString(const QString &value);
/// "Looks the same" / "Exact copies only".
QString title(DuplicateSensitivity sensitivity);
/// "Near-identical, even re-saved or resized" / "Byte-for-byte identical files".
QString subtitle(DuplicateSensitivity sensitivity);
/// The largest print distance that still counts as the same picture: 0 for exact copies. For "looks the
/// same" it is measured on perceptual-hash prints (share of differing bits): a copy resized to half and
/// re-saved as a JPEG at quality 80 stays below 0.1 and unrelated pictures lie near 0.5, so 0.2 holds
/// re-saved and resized copies together while keeping different pictures apart.
double distanceThreshold(DuplicateSensitivity sensitivity);
} // namespace DuplicateSensitivities

namespace DedupeActions {
inline constexpr std::array<DedupeAction, 2> all{DedupeAction::removeDuplicates, DedupeAction::saveUnique};
/// "removeDuplicates", "saveUnique".
QString toString(DedupeAction action);
std::optional<DedupeAction> fromString(const QString &value);
QString title(DedupeAction action);
QString subtitle(DedupeAction action);
} // namespace DedupeActions

/// The find-duplicates tool's settings.
struct FindDuplicatesOptions {
    DuplicateSensitivity sensitivity = DuplicateSensitivity::similar;
    bool operator==(const FindDuplicatesOptions &) const = default;
};
