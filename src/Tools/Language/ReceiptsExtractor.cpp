/*
 * Asks the language model for a receipt's fields as one structured answer and copies them into a
 * `GeneratedReceipt`. `extract` opens a session, has `fittedText` shorten the text to what that
 * session can hold, and sends it. Measuring and sending share `promptFor` and `schema`, so the
 * measured size is that of the real request.
 */
#include "Tools/Language/ReceiptsExtractor.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Language/GenerationSchema.h"
#include "Platform/Language/LanguageLogging.h"
#include "Platform/Language/LanguageModel.h"
#include "Platform/Language/TextBoundaries.h"
#include "Tools/Language/ContextFit.h"
#include "Tools/Language/IntelligenceError.h"

#include <QJsonObject>

namespace {

const QString kInstructions = QStringLiteral(
    "You extract fields from a receipt or invoice. Use only what is actually printed. Never guess or invent a "
    "value — if a field is not clearly present, leave it empty. Amounts are digits and a decimal point only, "
    "with no currency symbol.");

// The guide is decoded as UTF-8 because guides may hold characters beyond ASCII, as the ellipsis
// in the currency guide does; names are plain ASCII.
SchemaProperty field(const char *name, const char *guide)
{
    return {QString::fromLatin1(name), QString::fromUtf8(guide), SchemaProperty::Type::string, {}};
}

QString promptFor(const QString &text)
{
    return QStringLiteral("Receipt text:\n\n") + text;
}

/// As much of the receipt's text, from its start, as one request of the loaded model holds.
QString fittedText(const LanguageSession &session, const QString &text)
{
    const int total = TextBoundaries::graphemeCount(text);
    // Each candidate length is measured with the prompt's heading and the schema included, since
    // these take up room in the request too.
    const int limit = ContextFit::characterLimit(total, [&](int characters) {
        return session.measureStructured(promptFor(ContextFit::leading(text, characters)),
                                         ReceiptsExtractor::schema());
    });
    if (limit >= total)
        return text;
    const QString kept = ContextFit::leading(text, limit);
    qCInfo(lcLanguage).noquote() << "Sent the first" << TextBoundaries::graphemeCount(kept) << "of" << total
                                 << "characters of a receipt's text, to fit the model's context";
    return kept;
}

} // namespace

const GenerationSchema &ReceiptsExtractor::schema()
{
    // Built once, on first use. The property names are also the keys that `extract` looks up, so a
    // name changed only here would leave its field empty without an error.
    static const GenerationSchema receipt{
        QStringLiteral("GeneratedReceipt"),
        {
            field("vendor", "The vendor or store name. Empty if not clearly printed."),
            field("date", "The date exactly as printed on the receipt. Empty if none."),
            field("currency", "The 3-letter currency code (USD, EUR, GBP, …). Empty if unclear."),
            field("subtotal", "The subtotal amount, digits and decimal point only. Empty if not shown."),
            field("tax", "The tax/VAT amount, digits and decimal point only. Empty if not shown."),
            field("total", "The grand total amount, digits and decimal point only. Empty if not shown."),
            field("category", "A short expense category such as Food, Travel, Software, Office. Empty if unclear."),
        }};
    return receipt;
}

GeneratedReceipt ReceiptsExtractor::extract(LanguageModel &model, const QString &text, const CancelToken &cancel)
{
    QJsonObject fields;
    // Opening the session is inside the try as well, so its failures are mapped in the same way as
    // those of the request.
    try {
        const std::unique_ptr<LanguageSession> session = model.makeSession(kInstructions);
        fields = session->respondStructured(promptFor(fittedText(*session, text)), schema(), cancel);
    } catch (...) {
        IntelligenceError::rethrowMapped();
    }
    // A key that is absent or whose value is not a string gives an empty string: a JSON number
    // 12.5 would come out empty, not as "12.5".
    const auto value = [&fields](const char *name) { return fields.value(QLatin1String(name)).toString(); };
    // Filled by position, so this order must follow that of `GeneratedReceipt`.
    return {value("vendor"), value("date"), value("currency"), value("subtotal"),
            value("tax"),    value("total"), value("category")};
}
