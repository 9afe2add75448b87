#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

/// What the remove-background tool puts behind the cut-out subjects.
enum class RemoveBgBackground { transparent, white, black };

namespace RemoveBgBackgrounds {

/// Every background, in the order the picker lists them.
const QList<RemoveBgBackground> &allCases();
/// Stable raw value (also the id): "transparent", "white", "black".
QString toString(RemoveBgBackground background);
std::optional<RemoveBgBackground> fromString(const QString &rawValue);
/// "Transparent", "White", "Black".
QString title(RemoveBgBackground background);
QString subtitle(RemoveBgBackground background);
/// The opaque fill colour; nothing for `transparent`.
std::optional<QColor> color(RemoveBgBackground background);

} // namespace RemoveBgBackgrounds
