/*
 * Runs LlamaTranslationBackend against a ScriptedLanguageModel, which gives prepared replies and
 * records the requests it receives, so no real model is needed. A batch of segments goes out as
 * one structured request whose answer has a field per segment id, and the reply is read back into
 * a hash from id to translation. The tests check both directions: what the request contains, and
 * which parts of a reply are kept. They also cover batches refused before the model is asked,
 * cancellation, and the availability check in prepare().
 */
#include "Platform/Language/LlamaTranslationBackend.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Language/GenerationSchema.h"
#include "Platform/Language/LanguageModelError.h"
#include "Support/ScriptedLanguageModel.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const TranslationTarget spanish{QStringLiteral("es"), QStringLiteral("Spanish")};

// The ids "1" to "3" are what the scripted replies below use as keys; changing them here means
// changing those replies too.
QList<TranslationSegment> threeSegments()
{
    return {{QStringLiteral("1"), QStringLiteral("Good morning.")},
            {QStringLiteral("2"), QStringLiteral("Bonjour tout le monde.")},
            {QStringLiteral("3"), QStringLiteral("Guten Abend.")}};
}

TEST(LlamaTranslationBackend, AsksOnceWithTheBatchsIdsAsTheAnswersFields)
{
    ScriptedLanguageModel model(ScriptedLanguageModel::inOrder(
        {QString::fromUtf8(R"({"1": "Buenos días.", "2": "Hola a todos.", "3": "Buenas noches."})")}));
    LlamaTranslationBackend backend(model);
    const QHash<QString, QString> translated = backend.translate(threeSegments(), spanish, CancelToken::none());
    EXPECT_EQ(translated, (QHash<QString, QString>{{QStringLiteral("1"), QStringLiteral("Buenos días.")},
                                                   {QStringLiteral("2"), QStringLiteral("Hola a todos.")},
                                                   {QStringLiteral("3"), QStringLiteral("Buenas noches.")}}));

    // This has to be an assertion that stops the test, because first() on an empty list is not
    // allowed.
    ASSERT_EQ(model.requests().size(), 1);
    const ScriptedLanguageModel::Request request = model.requests().first();
    EXPECT_EQ(request.schema, QStringLiteral("Translations"));
    // The instructions name the target and accept any source language.
    EXPECT_TRUE(request.instructions.contains(QStringLiteral("Spanish (es)")));
    EXPECT_TRUE(request.instructions.contains(QStringLiteral("any language")));
    // The texts go in as one JSON object, so quotes and line breaks in them cannot break the request apart.
    const QString json = request.prompt.mid(request.prompt.indexOf(QLatin1Char('{')));
    // The JSON is cut out from the first brace to the end of the prompt. That works only while the
    // wording before it has no brace and nothing but whitespace follows it: QJsonDocument rejects
    // trailing text and the value would come back empty.
    EXPECT_EQ(QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("2")).toString(),
              QStringLiteral("Bonjour tout le monde."));
    // Array comparison is sensitive to order, so the required fields must follow the order of the
    // batch.
    EXPECT_EQ(LlamaTranslationBackend::schema(threeSegments(), spanish).jsonSchema().value(QStringLiteral("required")),
              QJsonArray({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

TEST(LlamaTranslationBackend, ReadsTheAnswerOnlyThroughTheBatchsIds)
{
    // An id that is absent or holds only spaces is left out of the result without failing the
    // other translations, and keys that are not in the batch are ignored. In the last row five
    // keys come in and three go out.
    const struct {
        const char *name;
        QString reply;
        QStringList ids;
    } cases[] = {
        {"withoutId3", QString::fromUtf8(R"({"1": "Uno", "2": "Dos"})"), {QStringLiteral("1"), QStringLiteral("2")}},
        {"id3Blank", QString::fromUtf8(R"({"1": "Uno", "2": "Dos", "3": "  "})"), {QStringLiteral("1"), QStringLiteral("2")}},
        {"unknownId", QString::fromUtf8(R"({"1": "Uno", "2": "Dos", "3": "Tres", "../evil": "x", "4": "Cuatro"})"),
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
    };
    for (const auto &c : cases) {
        ScriptedLanguageModel model(ScriptedLanguageModel::inOrder({c.reply}));
        const QHash<QString, QString> translated =
            LlamaTranslationBackend(model).translate(threeSegments(), spanish, CancelToken::none());
        // A QHash gives its keys in no fixed order, so they are sorted before comparing.
        QStringList ids = translated.keys();
        ids.sort();
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST(LlamaTranslationBackend, FailsOnAnAnswerThatIsNoJsonAndOnBatchesItCannotTake)
{
    ScriptedLanguageModel chatty(ScriptedLanguageModel::inOrder({QStringLiteral("Sure! Here you go: Hola.")}));
    try {
        LlamaTranslationBackend(chatty).translate(threeSegments(), spanish, CancelToken::none());
        ADD_FAILURE() << "an answer without JSON was accepted";
    } catch (const LanguageModelError &error) {
        EXPECT_EQ(error.languageStage(), LanguageModelError::Stage::parse);
    }

    // This model has no replies prepared. The refused batches and the empty one must all leave its
    // request list empty, which is checked once after them.
    ScriptedLanguageModel model;
    LlamaTranslationBackend backend(model);
    // The ids 1 to 13 are all different, so the batch is refused for its size and not for a
    // repeated id.
    QList<TranslationSegment> thirteen;
    for (int i = 1; i <= 13; ++i)
        thirteen.append({QString::number(i), QStringLiteral("Hello")});
    EXPECT_THROW(backend.translate(thirteen, spanish, CancelToken::none()), std::invalid_argument);
    // Ids name the fields of the answer, so two segments with the id "1" could not be told apart
    // in it.
    EXPECT_THROW(backend.translate({{QStringLiteral("1"), QStringLiteral("a")}, {QStringLiteral("1"), QStringLiteral("b")}},
                                   spanish, CancelToken::none()),
                 std::invalid_argument);
    // An empty batch is no error: it gives an empty result without asking the model.
    EXPECT_TRUE(backend.translate({}, spanish, CancelToken::none()).isEmpty());
    EXPECT_TRUE(model.requests().isEmpty());

    CancelToken cancelled;
    cancelled.cancel();
    EXPECT_THROW(backend.translate(threeSegments(), spanish, cancelled), Cancelled);
}

TEST(LlamaTranslationBackend, PreparesOnlyAnAvailableModel)
{
    ScriptedLanguageModel model;
    EXPECT_NO_THROW(LlamaTranslationBackend(model).prepare(CancelToken::none()));
    // The same model changes state between the two calls, and the reason given here must arrive
    // unchanged as the error's detail.
    model.setAvailability({LanguageModelAvailability::State::noModel, QStringLiteral("no file")});
    try {
        LlamaTranslationBackend(model).prepare(CancelToken::none());
        ADD_FAILURE() << "an unavailable model was prepared";
    } catch (const LanguageModelError &error) {
        EXPECT_EQ(error.languageStage(), LanguageModelError::Stage::load);
        EXPECT_EQ(error.detail(), QStringLiteral("no file"));
    }
}

} // namespace
