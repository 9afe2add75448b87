#pragma once

#include <QString>

#include <array>
#include <optional>

/// How a derived name is written. Stored by its string value.
enum class SmartNameStyle { titleCase, kebab };

namespace SmartNameStyles {
inline constexpr std::array<SmartNameStyle, 2> all{SmartNameStyle::titleCase, SmartNameStyle::kebab};
/// "titleCase", "kebab".
QString toString(SmartNameStyle style);
std::optional<SmartNameStyle> fromString(const QString &value);
/// "Title Case" / "lowercase-with-dashes".
QString title(SmartNameStyle style);
/// "Readable, capitalized words" / "Web- and code-friendly".
QString subtitle(SmartNameStyle style);
} // namespace SmartNameStyles

/// The smart-rename tool's settings.
struct SmartRenameOptions {
    SmartNameStyle style = SmartNameStyle::titleCase;
    /// Put the file's modification date ("yyyy-MM-dd") in front of the name.
    bool includeDate = false;
    bool operator==(const SmartRenameOptions &) const = default;
};
