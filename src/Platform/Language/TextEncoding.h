#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// Reading the bytes of a plain-text file whose encoding nobody told us. Pure; any thread.
namespace TextEncoding {

/// The text of `bytes`: UTF-8 when they are valid UTF-8 (a byte-order mark dropped), otherwise in the
/// encoding ICU's charset detector names, or nothing when it names none or the bytes do not convert.
std::optional<QString> decode(const QByteArray &bytes);

} // namespace TextEncoding
