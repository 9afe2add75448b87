/*
 * Turns the state of the subtitle editor into short display strings, with no state kept between
 * calls. Optional pieces are either collected in a list and joined or appended after a test, so a
 * missing language label leaves no stray separator. Times and fractions are made finite and in
 * range before they become integers. The enum switches choose fixed English wording, and the
 * default locale matters only for the numbers in positionText.
 */
#include "UI/Subtitles/SubtitlesTexts.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace SubtitlesTexts {

QString shortTimecode(double seconds)
{
    // Converting NaN or an infinity to an integer is undefined, so such values become 0 before the
    // cast below.
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // Rounding once to whole tenths, before the split, lets a carry reach the minutes: 59.96 gives
    // 600 tenths and reads "1:00.0", never "0:60.0".
    const auto tenths = static_cast<long long>(std::round(seconds * 10));
    return QString::asprintf("%lld:%02lld.%lld", tenths / 600, (tenths / 10) % 60, tenths % 10);
}

QString transcribingPercent(double fraction)
{
    // The finite test comes first because std::clamp would pass NaN through to the int cast.
    // Finite values outside the range are held to it, so 1.2 gives 100% and -0.5 gives 0%, while
    // infinity gives 0%.
    const double percent = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) * 100 : 0;
    return QString::number(static_cast<int>(percent)) + QLatin1Char('%');
}

QString captionSummary(const SubtitlesPhase &phase, int captionCount, const std::optional<QString> &languageLabel)
{
    // With a phase that is not ready and no label, the list stays empty and so does the result.
    QStringList parts;
    if (phase.kind() == SubtitlesPhase::Kind::ready)
        parts << (captionCount == 1 ? QStringLiteral("1 line") : QString::number(captionCount) + QStringLiteral(" lines"));
    if (languageLabel)
        parts << *languageLabel;
    return parts.join(QStringLiteral(" · "));
}

QString positionText(std::optional<int> position, int captionCount, const std::optional<QString> &languageLabel)
{
    const QLocale locale;
    // A position returns early, so the language label appears only in the form without one.
    if (position)
        return QStringLiteral("Caption %1 of %2").arg(locale.toString(*position), locale.toString(captionCount));
    QStringList parts{captionCount == 1 ? QStringLiteral("1 caption")
                                        : locale.toString(captionCount) + QStringLiteral(" captions")};
    if (languageLabel)
        parts << *languageLabel;
    return parts.join(QStringLiteral(" · "));
}

QString captionCountTitle(int count)
{
    return count == 1 ? QStringLiteral("1 caption") : QString::number(count) + QStringLiteral(" captions");
}

QString resultSubtitle(SubtitleOutput output, const std::optional<QString> &languageLabel)
{
    QString text;
    switch (output) {
    case SubtitleOutput::burnIn: text = QStringLiteral("Burned into your video"); break;
    case SubtitleOutput::srt: text = QStringLiteral("SRT file"); break;
    case SubtitleOutput::vtt: text = QStringLiteral("VTT file"); break;
    }
    if (languageLabel)
        text += QStringLiteral(" · ") + *languageLabel;
    return text;
}

QString languageTitle(const TranscriptionLanguage &language, const std::optional<QString> &languageLabel)
{
    // The first entry of common() stands for detection, so that list must not be empty and its
    // order matters here.
    if (language != TranscriptionLanguage::common().first())
        return language.label;
    return languageLabel ? QStringLiteral("Detect · ") + *languageLabel : QStringLiteral("Detect");
}

QString styleTitle(const SubtitleStyle &style)
{
    return CaptionFontSizes::title(style.fontSize) + QStringLiteral(", ") + CaptionPositions::title(style.position).toLower();
}

QString mainTitle(const SubtitlesPhase &phase, SubtitleOutput output)
{
    if (phase.isTranscribing())
        return QStringLiteral("Listening…");
    switch (output) {
    case SubtitleOutput::burnIn: return QStringLiteral("Add subtitles");
    case SubtitleOutput::srt: return QStringLiteral("Save SRT");
    case SubtitleOutput::vtt: return QStringLiteral("Save VTT");
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

QString outputLabel(SubtitleOutput output, bool compact)
{
    switch (output) {
    case SubtitleOutput::burnIn: return compact ? QStringLiteral("Burn in") : QStringLiteral("Burn into video");
    case SubtitleOutput::srt: return compact ? QStringLiteral("SRT") : QStringLiteral("SRT file");
    case SubtitleOutput::vtt: return compact ? QStringLiteral("VTT") : QStringLiteral("VTT file");
    }
    return {};
}

} // namespace SubtitlesTexts
