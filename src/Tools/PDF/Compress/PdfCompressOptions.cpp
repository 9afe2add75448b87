/*
 * Keeps what depends on a compression level in one row per level, which the small accessors read
 * through valuesOf. fromString reverses toString by trying the levels in allCases, so a level left
 * out of that list could not be read back.
 */
#include "Tools/PDF/Compress/PdfCompressOptions.h"

namespace PdfCompressLevels {

namespace {

struct Values {
    const char *raw;
    const char *title;
    const char *subtitle;
    double jpegQuality;
    int dpi;
    double estimateMultiplier;
};

const Values &valuesOf(PdfCompressLevel level)
{
    // Rows are filled by position in the order of the fields of Values; swapping two fields of the
    // same type there would silently swap their meaning here.
    static const Values high{"high", "High", "Larger file, best image quality", 0.8, 220, 0.82};
    static const Values medium{"medium", "Medium", "A good balance", 0.6, 150, 0.65};
    static const Values low{"low", "Low", "Smallest file, lower image quality", 0.4, 96, 0.5};
    switch (level) {
    case PdfCompressLevel::high:
        return high;
    case PdfCompressLevel::low:
        return low;
    case PdfCompressLevel::medium:
        break;
    }
    // Also the answer for a value outside the enum.
    return medium;
}

} // namespace

const QList<PdfCompressLevel> &allCases()
{
    static const QList<PdfCompressLevel> cases{PdfCompressLevel::high, PdfCompressLevel::medium, PdfCompressLevel::low};
    return cases;
}

QString toString(PdfCompressLevel level) { return QString::fromLatin1(valuesOf(level).raw); }

std::optional<PdfCompressLevel> fromString(const QString &rawValue)
{
    // The match is exact and case-sensitive: "high" is found, "High" is not.
    for (const PdfCompressLevel level : allCases()) {
        if (toString(level) == rawValue)
            return level;
    }
    return std::nullopt;
}

QString title(PdfCompressLevel level) { return QString::fromLatin1(valuesOf(level).title); }
QString subtitle(PdfCompressLevel level) { return QString::fromLatin1(valuesOf(level).subtitle); }
double jpegQuality(PdfCompressLevel level) { return valuesOf(level).jpegQuality; }
int dpi(PdfCompressLevel level) { return valuesOf(level).dpi; }
double estimateMultiplier(PdfCompressLevel level) { return valuesOf(level).estimateMultiplier; }

} // namespace PdfCompressLevels
