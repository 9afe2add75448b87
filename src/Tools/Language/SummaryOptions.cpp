/*
 * Holds the wording and stored names of the summary lengths and outputs in two constant tables,
 * one row per case. The accessors find their row through the two overloads of row, which fall back
 * to a default, while the fromString functions search the same tables by stored name and can come
 * back empty. A new case needs a table row and an entry in the matching allCases list, which is
 * written out separately.
 */
#include "Tools/Language/SummaryOptions.h"

namespace {

struct LengthRow {
    SummaryLength length;
    const char *stored;
    const char *title;
    const char *subtitle;
    const char *promptHint;
};

// The standard row must stay second, because row falls back to kLengths[1].
const LengthRow kLengths[] = {
    {SummaryLength::brief, "brief", "Brief", "A few sentences — the gist", "in two or three sentences"},
    {SummaryLength::standard, "standard", "Standard", "A short, readable overview", "in a few short paragraphs"},
    {SummaryLength::detailed, "detailed", "Detailed", "Section by section, with key points",
     "in detail, as sections with bullet points for the key points"},
};

struct OutputRow {
    SummaryOutput output;
    const char *stored;
    const char *title;
    const char *subtitle;
    const char *extension;
};

// The first row doubles as the fallback, so markdown must stay at the top.
const OutputRow kOutputs[] = {
    {SummaryOutput::markdown, "markdown", "Markdown", "A .md file with headings and bullets", "md"},
    {SummaryOutput::text, "text", "Plain text", "A simple .txt file", "txt"},
};

// Falls back to standard for a value without a row, so the accessors can read the result without a
// check.
const LengthRow &row(SummaryLength length)
{
    for (const LengthRow &row : kLengths) {
        if (row.length == length)
            return row;
    }
    return kLengths[1];
}

const OutputRow &row(SummaryOutput output)
{
    for (const OutputRow &row : kOutputs) {
        if (row.output == output)
            return row;
    }
    return kOutputs[0];
}

} // namespace

const QList<SummaryLength> &SummaryLengths::allCases()
{
    static const QList<SummaryLength> cases{SummaryLength::brief, SummaryLength::standard, SummaryLength::detailed};
    return cases;
}

QString SummaryLengths::toString(SummaryLength length) { return QString::fromUtf8(row(length).stored); }
QString SummaryLengths::title(SummaryLength length) { return QString::fromUtf8(row(length).title); }
// The subtitle of brief contains a dash outside ASCII, so the table's strings have to be read as
// UTF-8.
QString SummaryLengths::subtitle(SummaryLength length) { return QString::fromUtf8(row(length).subtitle); }
QString SummaryLengths::promptHint(SummaryLength length) { return QString::fromUtf8(row(length).promptHint); }

// The match is exact and case-sensitive: "brief" is found, "Brief" is not. There is no fallback
// here, so the caller decides what an unknown string means.
std::optional<SummaryLength> SummaryLengths::fromString(const QString &stored)
{
    for (const LengthRow &row : kLengths) {
        if (stored == QLatin1String(row.stored))
            return row.length;
    }
    return std::nullopt;
}

const QList<SummaryOutput> &SummaryOutputs::allCases()
{
    static const QList<SummaryOutput> cases{SummaryOutput::markdown, SummaryOutput::text};
    return cases;
}

QString SummaryOutputs::toString(SummaryOutput output) { return QString::fromUtf8(row(output).stored); }
QString SummaryOutputs::title(SummaryOutput output) { return QString::fromUtf8(row(output).title); }
QString SummaryOutputs::subtitle(SummaryOutput output) { return QString::fromUtf8(row(output).subtitle); }
QString SummaryOutputs::fileExtension(SummaryOutput output) { return QString::fromUtf8(row(output).extension); }

// Searches by stored name, not by extension: "markdown" is found, "md" gives nothing.
std::optional<SummaryOutput> SummaryOutputs::fromString(const QString &stored)
{
    for (const OutputRow &row : kOutputs) {
        if (stored == QLatin1String(row.stored))
            return row.output;
    }
    return std::nullopt;
}
