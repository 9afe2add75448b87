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
