/*
 * Maps the two settings enums to their stored strings and screen texts, and the sensitivity also
 * to a distance limit. Parsing hands `all` and `toString` to a shared helper, so the stored
 * strings are spelled out only once. Each function tests for one value and treats whatever else
 * comes as the other, so a third enumerator would silently take the second one's texts until it
 * got its own branch.
 */
#include "Tools/AI/FindDuplicates/FindDuplicatesOptions.h"

#include "Tools/Shared/StringValues.h"

namespace DuplicateSensitivities {

// Saved settings hold these strings, so changing one would leave values stored earlier without a
// match.
QString toString(DuplicateSensitivity sensitivity)
{
    return sensitivity == DuplicateSensitivity::similar ? QStringLiteral("similar") : QStringLiteral("exact");
}

std::optional<DuplicateSensitivity> fromString(const QString &value)
{
    return fromStringValue<DuplicateSensitivity>(all, value, [](DuplicateSensitivity candidate) { return toString(candidate); });
}

QString title(DuplicateSensitivity sensitivity)
{
    return sensitivity == DuplicateSensitivity::similar ? QStringLiteral("Looks the same")
                                                        : QStringLiteral("Exact copies only");
}

QString subtitle(DuplicateSensitivity sensitivity)
{
    return sensitivity == DuplicateSensitivity::similar ? QStringLiteral("Near-identical, even re-saved or resized")
                                                        : QStringLiteral("Byte-for-byte identical files");
}

double distanceThreshold(DuplicateSensitivity sensitivity)
{
    // The limit is inclusive in `analyze`; for `exact` it isn't reached there, because differing
    // hashes already end the comparison.
    return sensitivity == DuplicateSensitivity::similar ? 0.2 : 0.0;
}

} // namespace DuplicateSensitivities

namespace DedupeActions {

QString toString(DedupeAction action)
{
    return action == DedupeAction::removeDuplicates ? QStringLiteral("removeDuplicates") : QStringLiteral("saveUnique");
}

std::optional<DedupeAction> fromString(const QString &value)
{
    return fromStringValue<DedupeAction>(all, value, [](DedupeAction candidate) { return toString(candidate); });
}

QString title(DedupeAction action)
{
    return action == DedupeAction::removeDuplicates ? QStringLiteral("Move duplicates to Trash")
                                                    : QStringLiteral("Save unique copies");
}

QString subtitle(DedupeAction action)
{
    return action == DedupeAction::removeDuplicates
               ? QStringLiteral("Keep one of each set, trash the rest — restore anytime")
               : QStringLiteral("Copy the unique set to a folder; nothing is removed");
}

} // namespace DedupeActions
