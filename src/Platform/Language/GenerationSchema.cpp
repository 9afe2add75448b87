/*
 * Turns a list of properties into a JSON schema for the prompt and turns the model's reply back
 * into an object of that shape. Both directions walk the same property tree: schemaOf and
 * propertySchema call each other to describe nested records, and shaped calls itself to read them.
 * Every problem in a reply leaves through fail as a LanguageModelError of the parse stage. Nothing
 * is kept between calls.
 */
#include "Platform/Language/GenerationSchema.h"

#include "Platform/Language/LanguageModelError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// Declared ahead because propertySchema needs it for the records of an object list, while schemaOf
// needs propertySchema for each field.
QJsonObject schemaOf(const std::vector<SchemaProperty> &properties);

QJsonObject propertySchema(const SchemaProperty &property)
{
    QJsonObject schema;
    switch (property.type) {
    case SchemaProperty::Type::string:
        schema.insert(QStringLiteral("type"), QStringLiteral("string"));
        break;
    case SchemaProperty::Type::stringList:
        schema.insert(QStringLiteral("type"), QStringLiteral("array"));
        schema.insert(QStringLiteral("items"), QJsonObject{{QStringLiteral("type"), QStringLiteral("string")}});
        break;
    case SchemaProperty::Type::objectList:
        schema.insert(QStringLiteral("type"), QStringLiteral("array"));
        schema.insert(QStringLiteral("items"), schemaOf(property.items));
        break;
    }
    schema.insert(QStringLiteral("description"), property.description);
    return schema;
}

QJsonObject schemaOf(const std::vector<SchemaProperty> &properties)
{
    // QJsonObject sorts its keys, so the order the model should fill them in is given by "required" too.
    QJsonObject fields;
    QJsonArray required;
    for (const SchemaProperty &property : properties) {
        fields.insert(property.name, propertySchema(property));
        required.append(property.name);
    }
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                       {QStringLiteral("properties"), fields},
                       {QStringLiteral("required"), required},
                       {QStringLiteral("additionalProperties"), false}};
}

[[noreturn]] void fail(const QString &detail)
{
    throw LanguageModelError(LanguageModelError::Stage::parse, {}, QStringLiteral("read a structured answer"), detail);
}

// Accepts any scalar, since models often write a number or a boolean where text was asked for: 3
// becomes "3" and true becomes "true". A missing or null value becomes empty text, while a list or
// an object ends in fail. `field` serves only the message.
QString stringValue(const QJsonValue &value, const QString &field)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Double:
    case QJsonValue::Bool:
        return value.toVariant().toString();
    default:
        fail(QStringLiteral("the field \"%1\" should hold text").arg(field));
    }
}

// Only a missing or null value counts as an empty list. A lone string is refused, not wrapped into
// a list of one.
QJsonArray arrayValue(const QJsonValue &value, const QString &field)
{
    if (value.isNull() || value.isUndefined())
        return {};
    if (!value.isArray())
        fail(QStringLiteral("the field \"%1\" should hold a list").arg(field));
    return value.toArray();
}

// Walks the schema's properties and not the object's keys, which is why unknown keys vanish and
// each named property gets a value even when the reply left it out.
QJsonObject shaped(const QJsonObject &object, const std::vector<SchemaProperty> &properties)
{
    QJsonObject result;
    for (const SchemaProperty &property : properties) {
        const QJsonValue value = object.value(property.name);
        switch (property.type) {
        case SchemaProperty::Type::string:
            result.insert(property.name, stringValue(value, property.name));
            break;
        case SchemaProperty::Type::stringList: {
            QJsonArray strings;
            // Entries go through the same conversion as a single text, so the list keeps its
            // length: ["a", null, 3] becomes ["a", "", "3"].
            for (const QJsonValue &entry : arrayValue(value, property.name))
                strings.append(stringValue(entry, property.name));
            result.insert(property.name, strings);
            break;
        }
        case SchemaProperty::Type::objectList: {
            QJsonArray records;
            for (const QJsonValue &entry : arrayValue(value, property.name)) {
                // Stricter than for the list itself: a null entry is refused here, because a
                // record cannot be made from it.
                if (!entry.isObject())
                    fail(QStringLiteral("the list \"%1\" should hold records").arg(property.name));
                records.append(shaped(entry.toObject(), property.items));
            }
            result.insert(property.name, records);
            break;
        }
        }
    }
    return result;
}

} // namespace

QJsonObject GenerationSchema::jsonSchema() const
{
    QJsonObject schema = schemaOf(properties);
    if (!name.isEmpty())
        schema.insert(QStringLiteral("title"), name);
    return schema;
}

QString GenerationSchema::promptWithSchema(const QString &prompt) const
{
    // The arg call binds to the middle literal alone, before the pieces are joined, so a "%1"
    // inside the caller's prompt or the schema text stays as written.
    return prompt
        + QStringLiteral("\n\nAnswer with one JSON object and nothing else. Fill in its fields in this order: %1. "
                         "It must match this JSON schema:\n")
              .arg([this] {
                  QStringList names;
                  for (const SchemaProperty &property : properties)
                      names.append(property.name);
                  return names.join(QStringLiteral(", "));
              }())
        + QString::fromUtf8(QJsonDocument(jsonSchema()).toJson(QJsonDocument::Compact));
}

QJsonObject GenerationSchema::decode(const QString &reply) const
{
    // Taking the first "{" and the last "}" skips text around the object: in "Here: {}" they are
    // at 6 and 7, so two characters are parsed. A reply with two separate objects is cut as one
    // span and then fails to parse.
    const qsizetype open = reply.indexOf(QLatin1Char('{'));
    const qsizetype close = reply.lastIndexOf(QLatin1Char('}'));
    // Also catches a reply without "}", where `close` is -1, and one whose last "}" comes before
    // its first "{".
    if (open < 0 || close < open)
        fail(QStringLiteral("the answer holds no JSON object"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.mid(open, close - open + 1).toUtf8(), &error);
    // The reported offset counts UTF-8 bytes from the opening brace, not characters from the start
    // of the reply.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        fail(QStringLiteral("the answer is not valid JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    return shaped(document.object(), properties);
}
