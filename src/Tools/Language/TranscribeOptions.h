#pragma once

#include "Tools/Speech/TranscriptionLanguage.h"

#include <QList>
#include <QString>

#include <optional>

/// How a transcript is saved. Stored as "text", "srt", "vtt"; the cases in this order form the picker's list.
enum class TranscribeFormat { text, srt, vtt };

/// The transcribe tool's options: the language to recognise (auto-detect at first) and the output format. A
/// plain value its tool model owns and copies into each job.
struct TranscribeOptions {
    TranscriptionLanguage language = TranscriptionLanguage::common().first();
    TranscribeFormat format = TranscribeFormat::text;

    friend bool operator==(const TranscribeOptions &, const TranscribeOptions &) = default;
};

namespace TranscribeFormats {
const QList<TranscribeFormat> &allCases();
QString toString(TranscribeFormat format);
/// The case stored exactly as `stored`, or nothing.
std::optional<TranscribeFormat> fromString(const QString &stored);
QString title(TranscribeFormat format);
QString subtitle(TranscribeFormat format);
/// "txt", "srt" or "vtt", without the dot.
QString fileExtension(TranscribeFormat format);
} // namespace TranscribeFormats
