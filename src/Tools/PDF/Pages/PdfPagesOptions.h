#pragma once

#include <QList>
#include <QString>

#include <optional>

/// Which output documents the page editor makes.
enum class PdfOutputMode { mergeOne, separateDocs, extractSelected, splitEveryN, splitBySelection };

namespace PdfOutputModes {

/// Every mode, in the order the picker lists them.
const QList<PdfOutputMode> &allCases();
/// Stable raw value (also the id), the case's name: "mergeOne", "separateDocs", "extractSelected",
/// "splitEveryN", "splitBySelection".
QString toString(PdfOutputMode mode);
/// The mode of a raw value, compared exactly (case included); nothing for any other text.
std::optional<PdfOutputMode> fromString(const QString &rawValue);
/// "Save as one PDF", "Save each document separately", "Extract selected pages", "Split every N pages",
/// "Split at selected pages".
QString title(PdfOutputMode mode);
/// "Merge everything, in this order", "One file per document", "Just the pages you picked", "Fixed-size
/// chunks", "A new file at each selected page".
QString subtitle(PdfOutputMode mode);
/// True for the modes that work on the selected pages: `extractSelected` and `splitBySelection`.
bool needsSelection(PdfOutputMode mode);

} // namespace PdfOutputModes

/// The page editor's output settings. A plain value owned by its model.
struct PdfPagesOptions {
    PdfOutputMode mode = PdfOutputMode::mergeOne;
    /// Pages per output file in `splitEveryN`; the options panel offers 1 to 50.
    double splitEvery = 10.0;

    /// `splitEvery` without its fraction, at least 1 (values below 2, and values that are not finite, give
    /// 1; values beyond the integer range give the largest integer).
    int splitEveryPages() const;

    bool operator==(const PdfPagesOptions &) const = default;
};
