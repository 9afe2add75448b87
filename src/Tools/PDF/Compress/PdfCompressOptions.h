#pragma once

#include <QList>
#include <QString>

#include <optional>

/// How hard Compress PDF shrinks the pictures of a document.
enum class PdfCompressLevel { high, medium, low };

namespace PdfCompressLevels {

/// Every level, in the order the picker lists them.
const QList<PdfCompressLevel> &allCases();
/// Stable raw value (also the id): "high", "medium", "low".
QString toString(PdfCompressLevel level);
std::optional<PdfCompressLevel> fromString(const QString &rawValue);
/// "High", "Medium", "Low".
QString title(PdfCompressLevel level);
/// "Larger file, best image quality", "A good balance", "Smallest file, lower image quality".
QString subtitle(PdfCompressLevel level);
/// 0.8, 0.6, 0.4.
double jpegQuality(PdfCompressLevel level);
/// 220, 150, 96 pixels per inch.
int dpi(PdfCompressLevel level);
/// 0.82, 0.65, 0.5: the expected output size over the source's.
double estimateMultiplier(PdfCompressLevel level);

} // namespace PdfCompressLevels

/// The compress tool's settings. A plain value owned by its model.
struct PdfCompressOptions {
    PdfCompressLevel level = PdfCompressLevel::medium;

    bool operator==(const PdfCompressOptions &) const = default;
};
