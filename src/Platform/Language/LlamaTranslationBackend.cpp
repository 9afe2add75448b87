/*
 * Translates a batch of texts through a language model by asking for one JSON object keyed by
 * segment id. The same ids name the keys of the prompt's object, the properties of the answer's
 * schema and the entries read back, which is how a translation finds its segment. Preparing loads
 * the model ahead of the first batch; translating and measuring each open their own session and
 * build the same request from the same three helpers, so a measured batch is the one that would be
 * sent.
 */
#include "Platform/Language/LlamaTranslationBackend.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Language/GenerationSchema.h"
#include "Platform/Language/LanguageModel.h"
#include "Platform/Language/LanguageModelError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <stdexcept>

namespace {

// Ids become JSON keys and schema properties, so two equal ids would collapse into one text and
// one answer. An empty batch passes.
void checkBatch(const QList<TranslationSegment> &segments)
{
    if (segments.size() > TranslationBackend::kMaxBatch)
        throw std::invalid_argument("a translation batch holds more segments than the backend takes");
    QSet<QString> ids;
    for (const TranslationSegment &segment : segments) {
        if (segment.id.isEmpty() || ids.contains(segment.id))
            throw std::invalid_argument("a translation batch needs distinct, non-empty ids");
        ids.insert(segment.id);
    }
}

} // namespace

LlamaTranslationBackend::LlamaTranslationBackend(LanguageModel &model) : m_model(model) {}

void LlamaTranslationBackend::prepare(const CancelToken &cancel)
{
    cancel.throwIfCancelled();
    // Asked before a session is opened, so the error carries the model's own reason.
    const LanguageModelAvailability availability = m_model.availability();
    if (!availability.isAvailable())
        throw LanguageModelError(LanguageModelError::Stage::load, {}, QStringLiteral("prepare translation"),
                                 availability.reason);
    // The session itself is not needed: opening it reads the weights, which the model keeps for the batches.
    m_model.makeSession(QString());
    // The load is not given the token, so a cancel that arrives meanwhile is noticed only here.
    cancel.throwIfCancelled();
}

QString LlamaTranslationBackend::instructions(const TranslationTarget &target)
{
    // One `arg` call fills both markers in a single pass, so a target name that itself contains %2
    // is left as it is.
    return QStringLiteral(
               "You are a translator. Translate every text you are given into %1 (%2). The texts may be written in "
               "any language, and different texts may be in different languages: translate each one on its own. "
               "Keep the meaning, the tone, names, numbers and any markup exactly; add no notes or explanations. "
               "Return a text that is already in %1 unchanged.")
        .arg(target.name, target.code);
}

GenerationSchema LlamaTranslationBackend::schema(const QList<TranslationSegment> &segments,
                                                 const TranslationTarget &target)
{
    GenerationSchema schema{QStringLiteral("Translations"), {}};
    for (const TranslationSegment &segment : segments)
        schema.properties.push_back(
            {segment.id, QStringLiteral("The %1 translation of text \"%2\".").arg(target.name, segment.id),
             SchemaProperty::Type::string, {}});
    return schema;
}

QString LlamaTranslationBackend::prompt(const QList<TranslationSegment> &segments, const TranslationTarget &target)
{
    // The texts travel as JSON strings, so a text cannot end the list or pose as an instruction line.
    QJsonObject texts;
    // QJsonObject sorts its keys, so \"t10\" comes before \"t2\" whatever the batch order. That
    // does no harm, because answers are matched by id and not by position.
    for (const TranslationSegment &segment : segments)
        texts.insert(segment.id, segment.text);
    return QStringLiteral("Translate each of these texts into %1. Answer with the same keys.\n\n%2")
        .arg(target.name, QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Indented)));
}

QHash<QString, QString> LlamaTranslationBackend::translate(const QList<TranslationSegment> &segments,
                                                           const TranslationTarget &target, const CancelToken &cancel)
{
    // Checked before anything is sent; an empty batch then returns without opening a session.
    checkBatch(segments);
    QHash<QString, QString> translated;
    if (segments.isEmpty())
        return translated;
    cancel.throwIfCancelled();
    const auto session = m_model.makeSession(instructions(target));
    // `decode` keeps exactly the schema's properties, so an id the model made up never comes back.
    const QJsonObject answer = session->respondStructured(prompt(segments, target), schema(segments, target), cancel);
    for (const TranslationSegment &segment : segments) {
        // A missing key or a value that is not a string reads as an empty string. Such ids, and
        // answers of blanks alone, are left out of the result, so a caller must expect fewer
        // entries than segments. The text kept is not trimmed.
        const QString text = answer.value(segment.id).toString();
        if (!text.trimmed().isEmpty())
            translated.insert(segment.id, text);
    }
    return translated;
}

std::optional<PromptFit> LlamaTranslationBackend::measure(const QList<TranslationSegment> &segments,
                                                          const TranslationTarget &target) const
{
    const auto session = m_model.makeSession(instructions(target));
    const GenerationSchema shape = schema(segments, target);
    const std::optional<PromptFit> request = session->measureStructured(prompt(segments, target), shape);
    const std::optional<int> answerRoom = session->answerTokens();
    // Without a measured request there is nothing to report; without a known answer room the
    // request alone decides.
    if (!request || !answerRoom)
        return request;
    // The answer is the request's object of texts again, translated: what the object adds to the request.
    const std::optional<PromptFit> withoutTexts = session->measureStructured(prompt({}, target), shape);
    // Both measurements use the same schema and instructions, so the difference is the texts' own
    // cost: 900 tokens with the texts and 300 without give an answer of 600. If the second
    // measurement is absent, the whole request counts as the answer, which errs on the large side.
    const PromptFit answer{request->needed - (withoutTexts ? withoutTexts->needed : 0), *answerRoom};
    // Whichever of the two fills more of its room is the one that limits the batch.
    return answer.share() > request->share() ? answer : *request;
}
