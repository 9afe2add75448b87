/*
 * Checks how a record schema is described to a language model and how the model's reply is turned
 * back into a record. One sample schema serves all tests: promptWithSchema and jsonSchema give the
 * outgoing side, decode the incoming one. Decoding forgives chatter, missing fields and plain
 * scalars, but a reply of the wrong structure must end in a LanguageModelError from the parse
 * stage.
 */
#include "Platform/Language/GenerationSchema.h"
#include "Platform/Language/LanguageModelError.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The order of the lists matters. Summary, points, items and, within an item, task before owner
// both differ from alphabetical order, so a schema that took its order from QJsonObject's sorted
// keys would fail the order checks below.
GenerationSchema notesSchema()
{
    SchemaProperty owner{QStringLiteral("owner"), QStringLiteral("Who."), SchemaProperty::Type::string, {}};
    SchemaProperty task{QStringLiteral("task"), QStringLiteral("What."), SchemaProperty::Type::string, {}};
    return {QStringLiteral("Notes"),
            {{QStringLiteral("summary"), QStringLiteral("The gist."), SchemaProperty::Type::string, {}},
             {QStringLiteral("points"), QStringLiteral("Key points."), SchemaProperty::Type::stringList, {}},
             {QStringLiteral("items"), QStringLiteral("Tasks."), SchemaProperty::Type::objectList, {task, owner}}}};
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

struct DecodeCase {
    // Also serves as the GoogleTest name of the case, so it must be unique and free of spaces and
    // punctuation.
    const char *name;
    QString reply;
    QString expected; // compact JSON, keys sorted as QJsonObject writes them
};

class SchemaDecode : public ::testing::TestWithParam<DecodeCase> {};

// Comparing compact text checks values, types and the absence of extra fields at once, and a
// failure prints both records.
TEST_P(SchemaDecode, ShapesTheReplyToTheSchema)
{
    EXPECT_EQ(compact(notesSchema().decode(GetParam().reply)), GetParam().expected);
}

// The cases mark how far decoding bends. Text around a fenced block is skipped; a missing or null
// field becomes an empty string or list, also inside an item; 42 and true become the strings "42"
// and "true"; and a field unknown to the schema is dropped.
INSTANTIATE_TEST_SUITE_P(
    Replies, SchemaDecode,
    ::testing::Values(
        DecodeCase{"complete",
                   R"({"summary":"S","points":["a","b"],"items":[{"task":"T","owner":"O"}]})",
                   R"({"items":[{"owner":"O","task":"T"}],"points":["a","b"],"summary":"S"})"},
        DecodeCase{"fencedWithChatter",
                   "Sure!\n```json\n{\"summary\":\"S\",\"points\":[],\"items\":[]}\n```\nDone.",
                   R"({"items":[],"points":[],"summary":"S"})"},
        DecodeCase{"missingAndNullFieldsBecomeEmpty", R"({"summary":null,"items":[{"task":"T"}]})",
                   R"({"items":[{"owner":"","task":"T"}],"points":[],"summary":""})"},
        DecodeCase{"scalarsBecomeTextAndUnknownFieldsAreDropped",
                   R"({"summary":42,"points":[true,"x"],"items":[],"extra":"dropped"})",
                   R"({"items":[],"points":["true","x"],"summary":"42"})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SchemaDecodeFailure, RepliesThatAreNotTheRecordAreParseErrors)
{
    // In order: no JSON at all, JSON cut off inside a string, an object where text is expected, a
    // bare string where a list is expected, and a list entry that is not an object. Scalars turn
    // into text, but a single value is not wrapped into a list.
    const QStringList replies{QStringLiteral("I cannot help with that."), QStringLiteral("{\"summary\": \"unterminated}"),
                              QStringLiteral(R"({"summary":{"nested":1}})"), QStringLiteral(R"({"points":"one"})"),
                              QStringLiteral(R"({"items":["not a record"]})")};
    for (const QString &reply : replies) {
        // A hand-written try block is used because the caught error's stage and detail are checked
        // too. ADD_FAILURE does not end the test, so the remaining replies still run.
        try {
            notesSchema().decode(reply);
            ADD_FAILURE() << "decoded " << reply.toStdString();
        } catch (const LanguageModelError &error) {
            EXPECT_EQ(error.languageStage(), LanguageModelError::Stage::parse) << reply.toStdString();
            EXPECT_FALSE(error.detail().isEmpty());
        }
    }
}

TEST(SchemaText, NamesEveryFieldInOrderWithItsDescription)
{
    const QString prompt = notesSchema().promptWithSchema(QStringLiteral("Take notes."));
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("Take notes.\n\n"))) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("in this order: summary, points, items."))) << prompt.toStdString();

    const QJsonObject schema = notesSchema().jsonSchema();
    EXPECT_EQ(schema.value(QStringLiteral("required")).toArray(),
              (QJsonArray{QStringLiteral("summary"), QStringLiteral("points"), QStringLiteral("items")}));
    // A missing key along such a chain gives an undefined value and then an empty object, so a gap
    // shows up as failed comparisons below.
    const QJsonObject items = schema[QStringLiteral("properties")][QStringLiteral("items")].toObject();
    EXPECT_EQ(items[QStringLiteral("type")].toString(), QStringLiteral("array"));
    EXPECT_EQ(items[QStringLiteral("description")].toString(), QStringLiteral("Tasks."));
    // The first "items" is the JSON Schema keyword for a list's element type; the variable already
    // holds the notes field of the same name.
    EXPECT_EQ(items[QStringLiteral("items")][QStringLiteral("required")].toArray(),
              (QJsonArray{QStringLiteral("task"), QStringLiteral("owner")}));
    // The schema in the prompt is the one described here.
    EXPECT_TRUE(prompt.endsWith(QString::fromUtf8(QJsonDocument(schema).toJson(QJsonDocument::Compact))));
}

} // namespace
