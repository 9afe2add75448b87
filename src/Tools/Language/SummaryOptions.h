#pragma once

#include <QList>
#include <QString>

#include <optional>

/// How long a summary is. Stored as "brief", "standard", "detailed"; the cases in this order form the list.
enum class SummaryLength { brief, standard, detailed };

/// How a summary is saved: both hold the same Markdown text, only the extension differs.
enum class SummaryOutput { markdown, text };

/// The summarize tool's options.
struct SummarizeOptions {
    SummaryLength length = SummaryLength::standard;
    SummaryOutput output = SummaryOutput::markdown;

    friend bool operator==(const SummarizeOptions &, const SummarizeOptions &) = default;
};

namespace SummaryLengths {
const QList<SummaryLength> &allCases();
QString toString(SummaryLength length);
std::optional<SummaryLength> fromString(const QString &stored);
QString title(SummaryLength length);
QString subtitle(SummaryLength length);
/// The phrase that sets the length in the prompt ("in two or three sentences").
QString promptHint(SummaryLength length);
} // namespace SummaryLengths

namespace SummaryOutputs {
const QList<SummaryOutput> &allCases();
QString toString(SummaryOutput output);
std::optional<SummaryOutput> fromString(const QString &stored);
QString title(SummaryOutput output);
QString subtitle(SummaryOutput output);
/// "md" or "txt", without the dot.
QString fileExtension(SummaryOutput output);
} // namespace SummaryOutputs
