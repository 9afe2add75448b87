#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The user's MP3 quality choice: the `lame` arguments that select it, the texts the quality pickers show and
/// the bit-rate figures size estimates use. Stable string values equal to the case names. Pure; any thread.
enum class Mp3Preset { vbrHigh, vbrStandard, cbr320, cbr192, cbr128 };

namespace Mp3Presets {

/// Every preset, in the order the pickers show them.
QList<Mp3Preset> all();

/// The string value ("vbrHigh", …), also the preset's id.
QString toString(Mp3Preset preset);
/// The preset named by `value`; nothing for any other string.
std::optional<Mp3Preset> fromString(const QString &value);

/// The `lame` arguments that select the preset, in order (variable bit rate or a constant bit rate, and the
/// encoder's algorithm quality 2 for all).
QStringList lameArguments(Mp3Preset preset);

QString title(Mp3Preset preset);
QString caption(Mp3Preset preset);

/// Typical bit rate in kbit/s.
int estimatedKbps(Mp3Preset preset);
/// `estimatedKbps` × 1000 / 8.
double estimatedBytesPerSecond(Mp3Preset preset);

} // namespace Mp3Presets
