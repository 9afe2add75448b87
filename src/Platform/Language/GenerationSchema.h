#pragma once

#include <QJsonObject>
#include <QString>

#include <vector>

/// One field of a structured answer: its name, the text that tells the model what belongs in it, and its type.
/// `items` describes the records of an `objectList` and is empty for the other types.
struct SchemaProperty {
    enum class Type { string, stringList, objectList };

    QString name;
    QString description;
    Type type = Type::string;
    std::vector<SchemaProperty> items;
};

/// The shape of a structured answer: a record of properties in the order given. It writes itself as a JSON
/// schema for the prompt and reads the model's reply back into a JSON object of exactly that shape. Pure.
struct GenerationSchema {
    QString name;
    std::vector<SchemaProperty> properties;

    /// The JSON schema of the record, properties in order, every one required, nothing else allowed.
    QJsonObject jsonSchema() const;

    /// `prompt`, a blank line, and the instruction to answer with one JSON object matching `jsonSchema()`.
    QString promptWithSchema(const QString &prompt) const;

    /// The record in `reply`: the outermost JSON object in the text (a Markdown code fence around it is
    /// ignored), with every property present: a missing or null one becomes "" or an empty list, a number or
    /// a boolean where a string belongs becomes its text, and properties the schema does not name are
    /// dropped. Throws LanguageModelError (parse) when the reply holds no JSON object or a property has a
    /// shape that cannot be read as its type (an object where a string belongs, a list where a record does).
    QJsonObject decode(const QString &reply) const;
};
