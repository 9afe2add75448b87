#pragma once

#include <QList>
#include <QString>

#include <optional>

/// What a translated text document is saved as; subtitle files always keep their own format.
enum class TranslateOutputFormat { docx, txt };

namespace TranslateOutputFormats {

const QList<TranslateOutputFormat> &allCases();

/// The stored string, also the file extension: "docx", "txt".
QString toString(TranslateOutputFormat format);
std::optional<TranslateOutputFormat> fromString(const QString &stored);

QString title(TranslateOutputFormat format);
QString subtitle(TranslateOutputFormat format);

} // namespace TranslateOutputFormats
