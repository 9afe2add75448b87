/*
 * Builds structured requests on top of free-text ones: the schema is added to the prompt, the
 * backend answers, and the schema decodes the reply. A backend must supply respond and may
 * override structuredReply and measure.
 */
#include "Platform/Language/LanguageModel.h"

QJsonObject LanguageSession::respondStructured(const QString &prompt, const GenerationSchema &schema,
                                               const CancelToken &cancel)
{
    return schema.decode(structuredReply(prompt, schema, cancel));
}

QString LanguageSession::structuredReply(const QString &prompt, const GenerationSchema &schema,
                                         const CancelToken &cancel)
{
    return respond(schema.promptWithSchema(prompt), cancel);
}

std::optional<PromptFit> LanguageSession::measure(const QString &) const
{
    return std::nullopt;
}

std::optional<int> LanguageSession::answerTokens() const
{
    return std::nullopt;
}

std::optional<PromptFit> LanguageSession::measureStructured(const QString &prompt, const GenerationSchema &schema) const
{
    // Measures the same text the default structuredReply sends, so the schema's own tokens are
    // counted.
    return measure(schema.promptWithSchema(prompt));
}
