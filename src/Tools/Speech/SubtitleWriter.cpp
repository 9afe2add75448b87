/*
 * Renders captions as the text of an SRT or a WebVTT file. Both formats share the timestamp
 * arithmetic and the removal of blank lines, and differ in the fraction mark, the header, the
 * numbering and how cue text is kept from being read as markup or timing. Captions are written in
 * the order given, with their times unchanged except for clamping and rounding.
 */
#include "Tools/Speech/SubtitleWriter.h"

#include <cmath>
#include <cstdint>

namespace SubtitleWriter {

namespace {

/// About 31,700 years: far beyond any media, far within 64-bit milliseconds.
constexpr double longestSeconds = 1e12;

QString timestamp(double seconds, QChar fraction)
{
    // Written as a negation so that NaN, which fails every comparison, becomes 0 along with
    // negative times.
    if (!(seconds > 0))
        seconds = 0;
    seconds = std::min(seconds, longestSeconds);
    // Rounding to whole milliseconds before splitting lets carries reach the larger fields:
    // 59.9996 s becomes 60,000 ms and prints as 00:01:00, not as 60 seconds.
    const std::int64_t total = std::llround(seconds * 1000.0);
    const std::int64_t hours = total / 3'600'000;
    const std::int64_t minutes = total / 60'000 - hours * 60;
    const std::int64_t wholeSeconds = total / 1000 - (total / 60'000) * 60;
    const std::int64_t milliseconds = total % 1000;
    return QStringLiteral("%1:%2:%3%4%5")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(wholeSeconds, 2, 10, QLatin1Char('0'))
        .arg(fraction)
        .arg(milliseconds, 3, 10, QLatin1Char('0'));
}

/// The caption's lines without the blank ones, which would end the cue early, and with every line end as
/// one "\n".
QString foldedText(const QString &text)
{
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString &line : unified.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QString srtText(const QString &text)
{
    QString safe = foldedText(text);
    // One pass can form a new arrow: "--->" becomes "-->", which needs a second pass to become
    // "->". Each replacement shortens the text, so the loop ends.
    while (safe.contains(QStringLiteral("-->")))
        safe.replace(QStringLiteral("-->"), QStringLiteral("->"));
    return safe;
}

QString vttText(const QString &text)
{
    QString safe = foldedText(text);
    // The ampersand goes first; otherwise the "&lt;" made for "<" would itself be escaped to
    // "&amp;lt;".
    safe.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    safe.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    safe.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return safe;
}

} // namespace

QString srtTimestamp(double seconds)
{
    return timestamp(seconds, QLatin1Char(','));
}

QString vttTimestamp(double seconds)
{
    return timestamp(seconds, QLatin1Char('.'));
}

QString srt(const QList<Caption> &captions)
{
    QString text;
    qsizetype number = 0;
    for (const Caption &caption : captions) {
        text += QString::number(++number) + QLatin1Char('\n');
        text += srtTimestamp(caption.start) + QStringLiteral(" --> ") + srtTimestamp(caption.end) + QLatin1Char('\n');
        // The empty line ends the cue, which is why the text itself must not contain one.
        text += srtText(caption.text) + QStringLiteral("\n\n");
    }
    return text;
}

QString vtt(const QList<Caption> &captions)
{
    QString text = QStringLiteral("WEBVTT\n\n");
    for (const Caption &caption : captions) {
        text += vttTimestamp(caption.start) + QStringLiteral(" --> ") + vttTimestamp(caption.end) + QLatin1Char('\n');
        text += vttText(caption.text) + QStringLiteral("\n\n");
    }
    return text;
}

} // namespace SubtitleWriter
