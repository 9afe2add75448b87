#pragma once

#include <QString>

#include <optional>

/// The case among `cases` whose stored string value, `toString(case)`, is exactly `value` (case-sensitive);
/// none for any other string. Option enumerations read their settings back through it.
template <typename E, typename Cases, typename ToString>
std::optional<E> fromStringValue(const Cases &cases, const QString &value, ToString toString)
{
    for (E candidate : cases) {
        if (toString(candidate) == value)
            return candidate;
    }
    return std::nullopt;
}
