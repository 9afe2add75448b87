#pragma once

#include <QList>
#include <QString>

#include <optional>

/// What the custom compress preset aims at: a size or a share of the source's bitrate.
enum class CustomAim { size, quality };

namespace CustomAims {

const QList<CustomAim> &allCases();
/// "size", "quality" (the case's id).
QString toString(CustomAim aim);
/// The case with exactly that value, or nothing.
std::optional<CustomAim> fromString(const QString &value);
/// "Size", "Quality".
QString title(CustomAim aim);

} // namespace CustomAims
