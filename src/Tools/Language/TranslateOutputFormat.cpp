/*
 * Names the two formats a translated text can be saved in; with only two cases, a comparison with
 * docx picks each string and no table is needed.
 */
#include "Tools/Language/TranslateOutputFormat.h"

const QList<TranslateOutputFormat> &TranslateOutputFormats::allCases()
{
    static const QList<TranslateOutputFormat> all{TranslateOutputFormat::docx, TranslateOutputFormat::txt};
    return all;
}

QString TranslateOutputFormats::toString(TranslateOutputFormat format)
{
    // Whatever is not docx counts as txt, here and in the labels below, so a third format would
    // need all three functions changed.
    return format == TranslateOutputFormat::docx ? QStringLiteral("docx") : QStringLiteral("txt");
}

std::optional<TranslateOutputFormat> TranslateOutputFormats::fromString(const QString &stored)
{
    // Compares against toString, so the stored strings are spelled in one place only.
    for (const TranslateOutputFormat format : allCases()) {
        if (toString(format) == stored)
            return format;
    }
    return std::nullopt;
}

QString TranslateOutputFormats::title(TranslateOutputFormat format)
{
    return format == TranslateOutputFormat::docx ? QStringLiteral("Word document") : QStringLiteral("Plain text");
}

QString TranslateOutputFormats::subtitle(TranslateOutputFormat format)
{
    return format == TranslateOutputFormat::docx ? QStringLiteral("A .docx you can open in Word or Pages")
                                                 : QStringLiteral("A simple .txt file");
}
