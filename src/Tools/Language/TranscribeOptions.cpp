/*
 * Keeps the stored name, labels and extension of each transcript format in one constant table that
 * the lookups share. Going from format to text falls back to plain text, while going from a stored
 * string to a format can fail.
 */
#include "Tools/Language/TranscribeOptions.h"

namespace {

struct FormatRow {
    TranscribeFormat format;
    const char *stored;
    const char *title;
    const char *subtitle;
    const char *extension;
};

// The text row must stay first, as row returns kFormats[0] for a value it does not find.
const FormatRow kFormats[] = {
    {TranscribeFormat::text, "text", "Plain text", "A readable .txt transcript", "txt"},
    {TranscribeFormat::srt, "srt", "SRT file", "Timed captions most players read", "srt"},
    {TranscribeFormat::vtt, "vtt", "VTT file", "Timed captions for the web", "vtt"},
};

const FormatRow &row(TranscribeFormat format)
{
    for (const FormatRow &entry : kFormats) {
        if (entry.format == format)
            return entry;
    }
    return kFormats[0];
}

} // namespace

namespace TranscribeFormats {

const QList<TranscribeFormat> &allCases()
{
    // Built once on the first call and returned by reference; a format added to the table must be
    // added here too.
    static const QList<TranscribeFormat> cases{TranscribeFormat::text, TranscribeFormat::srt, TranscribeFormat::vtt};
    return cases;
}

QString toString(TranscribeFormat format) { return QString::fromLatin1(row(format).stored); }
QString title(TranscribeFormat format) { return QString::fromUtf8(row(format).title); }
QString subtitle(TranscribeFormat format) { return QString::fromUtf8(row(format).subtitle); }
QString fileExtension(TranscribeFormat format) { return QString::fromLatin1(row(format).extension); }

// Case counts: "srt" is found, "SRT" gives nothing.
std::optional<TranscribeFormat> fromString(const QString &stored)
{
    for (const FormatRow &entry : kFormats) {
        if (stored == QLatin1String(entry.stored))
            return entry.format;
    }
    return std::nullopt;
}

} // namespace TranscribeFormats
