/*
 * Turns sizes, times, speeds and dimensions into short interface texts, and reads a typed time
 * back into seconds. The functions share no state. Values are rounded before they are split into
 * units, so a carry reaches the larger unit instead of showing 60 seconds.
 */
#include "Util/Format.h"

#include <QLocale>
#include <QStringList>

#include <array>
#include <cmath>

namespace Format {
namespace {

// `value` must be finite and fit a qint64, as the result is otherwise unspecified; duration() and
// timecode() turn away non-finite and negative input first.
qint64 roundedToInt(double value)
{
    return static_cast<qint64>(std::llround(value)); // halves away from zero
}

// Decimal places shown per unit, as file managers show them: whole kilobytes, one decimal for megabytes,
// two from gigabytes on. Trailing zeros are dropped.
struct Unit {
    const char *name;
    double size;
    int decimals;
};
// Sizes must ascend: bytes() takes the first unit whose rounded value is below 1,000, and the last
// unit takes whatever is left.
constexpr std::array<Unit, 5> kUnits{{
    {"KB", 1e3, 0},
    {"MB", 1e6, 1},
    {"GB", 1e9, 2},
    {"TB", 1e12, 2},
    {"PB", 1e15, 2},
}};

// Gives "1.5" for 1.50 and "2" for 2.00 at two decimals. With no decimals the zeros are part of
// the number, and stripping them would turn 100 into 1.
QString decimalText(double value, int decimals)
{
    const QLocale locale;
    QString text = locale.toString(value, 'f', decimals);
    if (decimals > 0) {
        const QString point = locale.decimalPoint();
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

} // namespace

QString bytes(qint64 byteCount)
{
    const qint64 count = byteCount < 1 ? 0 : byteCount;
    if (count < 1000)
        return count == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(count);

    for (size_t i = 0; i < kUnits.size(); ++i) {
        const Unit &unit = kUnits[i];
        // 1,500,000 bytes is 1,500 KB, so the loop moves on and gives "1.5 MB". 999,500 bytes
        // rounds up to 1,000 KB and becomes "1 MB".
        const double value = static_cast<double>(count) / unit.size;
        const double scale = std::pow(10.0, unit.decimals);
        const double rounded = std::round(value * scale) / scale;
        // 999,999 bytes rounds to 1,000 KB: show it as the next unit instead.
        if (rounded >= 1000.0 && i + 1 < kUnits.size())
            continue;
        return decimalText(rounded, unit.decimals) + QLatin1Char(' ') + QLatin1String(unit.name);
    }
    return {};
}

QString duration(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("0:00");
    // Rounding comes before the choice of form: 3,599.6 s becomes 3,600 and reads "1:00:00", not
    // "60:00".
    const qint64 s = roundedToInt(seconds);
    if (s < 3600)
        return QString::asprintf("%lld:%02lld", s / 60, s % 60);
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
}

QString timeLeft(double seconds)
{
    return duration(seconds) + QStringLiteral(" left");
}

QString progress(int done, int total)
{
    return QStringLiteral("%1 of %2").arg(done).arg(total);
}

QString speed(double factor)
{
    // Rounds to hundredths, so 1.256 reads "1.26×" and 2.0 reads "2×".
    const double r = static_cast<double>(roundedToInt(factor * 100)) / 100;
    const QString number = r == std::floor(r) ? QString::asprintf("%.0f", r) : QString::asprintf("%g", r);
    return number + QChar(0x00D7);
}

QString resolution(const QSizeF &pixelSize)
{
    const qint64 w = roundedToInt(pixelSize.width());
    const qint64 h = roundedToInt(pixelSize.height());
    // The longer side is tested first, so a cropped 3840 by 1600 picture still counts as 4K. After
    // that the shorter side decides, which makes 1080 by 1920 "1080p" just like 1920 by 1080.
    if (std::max(w, h) == 3840)
        return QStringLiteral("4K");
    switch (std::min(w, h)) {
    case 480: return QStringLiteral("480p");
    case 720: return QStringLiteral("720p");
    case 1080: return QStringLiteral("1080p");
    case 1440: return QStringLiteral("1440p");
    case 2160: return QStringLiteral("4K");
    default: return QStringLiteral("%1%2%3").arg(w).arg(QChar(0x00D7)).arg(h);
    }
}

QString timecode(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("0:00.00");
    // Works in whole hundredths: 75.5 s is 7,550, which gives 1 minute, 15 seconds and 50
    // hundredths, "1:15.50". Minutes don't roll over into hours, so 3,600 s reads "60:00.00".
    const qint64 c = roundedToInt(seconds * 100);
    const qint64 minutes = c / 6000;
    return QString::asprintf("%lld:%02lld.%02lld", minutes, c / 100 - minutes * 60, c % 100);
}

// Accepts plain seconds or minutes:seconds, so "90.5" and "1:30.5" both give 90.5, while a third
// piece gives nothing. The pieces aren't held to a range ("1:75" gives 135); limiting the result
// is up to the caller.
std::optional<double> parseTimecode(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (first < last && isBlank(text.at(first)))
        ++first;
    while (last > first && isBlank(text.at(last - 1)))
        --last;
    const QString trimmed = text.mid(first, last - first);
    if (trimmed.isEmpty())
        return std::nullopt;

    auto number = [](const QString &piece) -> std::optional<double> {
        if (piece != piece.trimmed())
            return std::nullopt; // "30\n" is not a number; only the ends of the whole text are trimmed
        bool ok = false;
        const double value = piece.toDouble(&ok); // C-locale decimal text
        return ok ? std::optional<double>(value) : std::nullopt;
    };

    // Empty pieces are kept so that ":30" fails as a number instead of passing for 30 seconds.
    const QStringList pieces = trimmed.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (pieces.size() == 1)
        return number(pieces[0]);
    if (pieces.size() == 2) {
        const auto minutes = number(pieces[0]);
        const auto secs = number(pieces[1]);
        if (!minutes || !secs)
            return std::nullopt;
        return *minutes * 60 + *secs;
    }
    return std::nullopt;
}

} // namespace Format
