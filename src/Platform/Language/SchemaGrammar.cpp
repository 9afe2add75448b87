#include "Platform/Language/SchemaGrammar.h"

#include "Platform/Language/GenerationSchema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace {

/// A GBNF string literal holding `text` exactly; only the quote, the backslash and control characters need
/// escapes, other UTF-8 passes as it is.
QByteArray literal(const QByteArray &text)
{
    QByteArray quoted("\"");
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            quoted += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

/// The JSON text of `name` as an object key, followed by the colon.
QByteArray keyLiteral(const QString &name)
{
    // QJsonValue writes the JSON string with its own escapes, quotes included, through a one-element array.
    const QByteArray json = QJsonDocument(QJsonArray{QJsonValue(name)}).toJson(QJsonDocument::Compact);
    return literal(json.mid(1, json.size() - 2) + ':');
}

QByteArray repeated(const QByteArray &rule, int most)
{
    return most > 0 ? rule + '{' + QByteArray::number(0) + ',' + QByteArray::number(most) + '}' : rule + '*';
}

class Builder {
public:
    explicit Builder(SchemaGrammar::Bounds bounds) : m_bounds(bounds) {}

    QByteArray build(const GenerationSchema &schema)
    {
        m_rules.append("root ::= " + object(schema.properties));
        m_rules.append("string ::= \"\\\"\" " + repeated("char", m_bounds.stringCharacters) + " \"\\\"\"");
        // Any Unicode scalar value but the quote, the backslash and controls, or an escape; neither a character
        // nor a \u escape may be a surrogate half, which is no valid text on its own.
        m_rules.append(R"(char ::= [\x20-\x21\x23-\x5B\x5D-\x7E\u0080-\uD7FF\uE000-\U0010FFFF] | "\\" (["\\/bfnrt] | "u" unit))");
        m_rules.append(R"(unit ::= [0-9a-cA-Ce-fE-F] [0-9a-fA-F]{3} | [dD] [0-7] [0-9a-fA-F]{2})");
        return m_rules.join('\n') + '\n';
    }

private:
    /// The body of a rule matching one record of `properties`.
    QByteArray object(const std::vector<SchemaProperty> &properties)
    {
        QByteArrayList parts{"\"{\""};
        for (size_t i = 0; i < properties.size(); ++i) {
            const SchemaProperty &property = properties[i];
            if (i > 0)
                parts.append("\",\"");
            parts.append(keyLiteral(property.name));
            parts.append(value(property));
        }
        parts.append("\"}\"");
        return parts.join(' ');
    }

    QByteArray value(const SchemaProperty &property)
    {
        switch (property.type) {
        case SchemaProperty::Type::string:
            return "string";
        case SchemaProperty::Type::stringList:
            return list("string");
        case SchemaProperty::Type::objectList: {
            const QByteArray name = "record" + QByteArray::number(++m_records);
            m_rules.append(name + " ::= " + object(property.items));
            return list(name);
        }
        }
        return "string";
    }

    QByteArray list(const QByteArray &item) const
    {
        const int more = m_bounds.listItems > 0 ? m_bounds.listItems - 1 : 0;
        if (m_bounds.listItems == 1)
            return "\"[\" " + item + "? \"]\"";
        return "\"[\" (" + item + ' ' + repeated("(\",\" " + item + ')', more) + ")? \"]\"";
    }

    SchemaGrammar::Bounds m_bounds;
    QByteArrayList m_rules;
    int m_records = 0;
};

} // namespace

QByteArray SchemaGrammar::gbnf(const GenerationSchema &schema, Bounds bounds)
{
    return Builder(bounds).build(schema);
}
