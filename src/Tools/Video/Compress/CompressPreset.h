#pragma once

#include <QList>
#include <QString>

#include <optional>

/// The size presets of the compress tool, in the picker's order.
enum class CompressPreset { whatsApp, discord, email, custom };

namespace CompressPresets {

const QList<CompressPreset> &allCases();
/// "whatsApp", "discord", "email", "custom" (the case's id).
QString toString(CompressPreset preset);
/// The case with exactly that value (letter case counts), or nothing.
std::optional<CompressPreset> fromString(const QString &value);
/// "WhatsApp", "Discord", "Email", "Custom".
QString title(CompressPreset preset);
/// The size the preset aims at in bytes (16, 10 and 25 MB of 1,000,000 bytes); none for custom.
std::optional<qint64> fixedTargetBytes(CompressPreset preset);

} // namespace CompressPresets
