/*
 * Tests what the user is told about the local language model: whether it can be used, where its
 * file is looked for, and how an error from it is worded. Availability states and exceptions are
 * fed in and the resulting texts compared exactly. The file lookup runs on sandbox folders, and
 * the last test joins the parts by giving a real LlamaLanguageModel the location lookup and asking
 * why it is unavailable. Tests that change the environment or the stored settings put them back
 * before they check results.
 */
#include "Tools/Language/IntelligenceAvailability.h"
#include "Tools/Language/IntelligenceError.h"
#include "Tools/Language/LanguageModelLocation.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Language/LanguageModelError.h"
#include "Platform/Language/LlamaLanguageModel.h"
#include "Support/ScriptedLanguageModel.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using State = LanguageModelAvailability::State;
using Unavailable = IntelligenceAvailability::Unavailable;

// Maps each model state to what is shown. The setup hint appears where a model or engine is
// lacking, but not for a file that fails to load, since putting a file in the folder is not the
// remedy there.
TEST(IntelligenceAvailability, OneRowPerModelState)
{
    const QString notReady = QStringLiteral(
        "The local language model isn't ready — its file couldn't be loaded. Check the model file, then try again.");
    const QString hint = LanguageModelLocation::setupHint();
    const struct {
        LanguageModelAvailability availability;
        std::optional<Unavailable> expected;
    } rows[] = {
        {{State::available, {}}, std::nullopt},
        {{State::noModel, QStringLiteral("none found")},
         Unavailable{QStringLiteral("Needs a local language model."), std::nullopt, std::nullopt, hint}},
        {{State::noEngine, QStringLiteral("not built")},
         Unavailable{QStringLiteral("Needs a local language model."), std::nullopt, QStringLiteral("not built"), hint}},
        {{State::notLoadable, QStringLiteral("the file is not a GGUF model")},
         Unavailable{notReady, std::nullopt, QStringLiteral("the file is not a GGUF model"), std::nullopt}},
    };
    for (const auto &row : rows) {
        ScriptedLanguageModel model;
        model.setAvailability(row.availability);
        EXPECT_EQ(IntelligenceAvailability::unavailable(model), row.expected) << row.availability.reason.toStdString();
    }
    EXPECT_FALSE(IntelligenceAvailability::settingsURL().has_value());
}

// The two parts of a mapped error that the tests compare. An empty detail is stored as nullopt, so
// "no detail" has a single form.
struct Mapped {
    QString message;
    std::optional<QString> detail;
};

// Since map returns an exception pointer, the error must be rethrown to be read. Only ToolError is
// caught, so a mapping to another type escapes and fails the test. No return is needed after the
// block because rethrow_exception does not return.
Mapped mappedFrom(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(IntelligenceError::map(error));
    } catch (const ToolError &mapped) {
        return {mapped.userMessage(), mapped.detail().isEmpty() ? std::nullopt : std::optional(mapped.detail())};
    }
}

TEST(IntelligenceError, AnErrorThatIsNotTheModelsIsNeverJudgedByItsWords)
{
    // Whatever such an error says (safety, context or size words included), it is a fault no shorter document
    // or other file would mend: the couldn't-finish sentence, with its own text as the detail.
    const QString unfinished = QStringLiteral("The local language model couldn't finish this.");
    const QString descriptions[] = {
        QStringLiteral("SAFETY GUARDRAIL hit; CONTEXT WINDOW EXCEEDED"),
        QStringLiteral("the output looked Unsafe"),
        QStringLiteral("the request needs 9000 tokens, which exceeds the context window of 8192 tokens"),
        QStringLiteral("Prompt Too Large"),
        QStringLiteral("llama_decode returned -3"),
    };
    for (const QString &description : descriptions) {
        // Each text is tried in a standard exception and in the project's own Error. The detail
        // must equal the description alone, so the operation and path given to Error must not be
        // mixed into it.
        const Mapped fromStd = mappedFrom(std::make_exception_ptr(std::runtime_error(description.toStdString())));
        EXPECT_EQ(fromStd.message, unfinished) << description.toStdString();
        EXPECT_EQ(fromStd.detail, std::optional(description));
        const Mapped fromOurs = mappedFrom(std::make_exception_ptr(
            Error(QStringLiteral("read"), QStringLiteral("/tmp/a.txt"), QStringLiteral("read"), description)));
        EXPECT_EQ(fromOurs.message, unfinished) << description.toStdString();
        EXPECT_EQ(fromOurs.detail, std::optional(description));
    }
}

// The stage alone picks the sentence: context means too much text, while load, generate and parse
// mean the request could not be finished.
TEST(IntelligenceError, MapsTheModelsOwnErrorsByTheStageThatFailed)
{
    const QString tooMuch = QStringLiteral("This is a lot of text for one pass — try a shorter document.");
    const QString unfinished = QStringLiteral("The local language model couldn't finish this.");
    using Stage = LanguageModelError::Stage;
    const struct {
        Stage stage;
        QString detail;
        QString message;
    } rows[] = {
        // Words that would suggest otherwise do not count: only the stage does.
        {Stage::generate, QStringLiteral("llama.cpp could not make a context of 8192 tokens"), unfinished},
        {Stage::load, QStringLiteral("the tensor data exceeds the file size"), unfinished},
        {Stage::parse, QStringLiteral("the answer reached its limit of 2048 tokens before the record was complete"),
         unfinished},
        {Stage::generate, QStringLiteral("unsafe allocation"), unfinished},
        {Stage::context, QStringLiteral("the text is too long to tokenize"), tooMuch},
        {Stage::context, QStringLiteral("the request needs 9000 tokens"), tooMuch},
    };
    for (const auto &row : rows) {
        // The file name contains "context" and "unsafe" on purpose, so a mapping that searched the
        // path for such words would fail here as well.
        const Mapped mapped = mappedFrom(std::make_exception_ptr(LanguageModelError(
            row.stage, QStringLiteral("/models/context-unsafe.gguf"), QStringLiteral("evaluate"), row.detail)));
        EXPECT_EQ(mapped.message, row.message) << row.detail.toStdString();
        // The detail is kept for the general sentence, which does not say what went wrong. The
        // too-much-text sentence explains itself and carries none.
        EXPECT_EQ(mapped.detail, row.message == unfinished ? std::optional(row.detail) : std::nullopt)
            << row.detail.toStdString();
    }
}

// Two exception pointers are equal only when they refer to the same exception object, so these
// checks prove that the error was neither copied nor wrapped. A caller can still catch Cancelled
// as such.
TEST(IntelligenceError, PassesCancellationAndToolErrorsThroughUnchanged)
{
    const std::exception_ptr cancelled = std::make_exception_ptr(Cancelled());
    EXPECT_EQ(IntelligenceError::map(cancelled), cancelled);
    const std::exception_ptr own = std::make_exception_ptr(ToolError(QStringLiteral("There's no text to summarize.")));
    EXPECT_EQ(IntelligenceError::map(own), own);
}

class ModelLocation : public TestSandbox {};

// Works through the lookup in order, adding files as it goes: a missing folder, a folder with no
// model file, then two models. A missing folder is not an error, just no result.
TEST_F(ModelLocation, TheSettingWinsElseTheFirstModelFileByName)
{
    const QString folder = path(QStringLiteral("Models"));
    EXPECT_EQ(LanguageModelLocation::find({}, folder), std::nullopt); // no folder at all
    writeFile(QStringLiteral("Models/readme.txt"), "not a model");
    EXPECT_EQ(LanguageModelLocation::find({}, folder), std::nullopt);
    // The b file is written before the a file, so a lookup that returned files in order of
    // creation would pick the wrong one.
    writeFile(QStringLiteral("Models/b-model.gguf"), "GGUF");
    writeFile(QStringLiteral("Models/a-model.gguf"), "GGUF");
    EXPECT_EQ(LanguageModelLocation::find({}, folder), path(QStringLiteral("Models/a-model.gguf")));
    // A path from the settings is returned even though no such file exists and the folder holds
    // usable models. The lookup does not quietly replace the user's choice with another model.
    EXPECT_EQ(LanguageModelLocation::find(QStringLiteral("/elsewhere/missing.gguf"), folder),
              QStringLiteral("/elsewhere/missing.gguf"));
    // A setting of nothing but spaces counts as not set, so the folder search applies.
    EXPECT_EQ(LanguageModelLocation::find(QStringLiteral("  "), folder), path(QStringLiteral("Models/a-model.gguf")));
}

TEST_F(ModelLocation, TheHintNamesTheModelsFolderFromTheHomeFolder)
{
    // The variable belongs to the whole process, so its value is saved here and put back before
    // the checks. setupHint has to read it on each call, or both hints would be the same.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QDir::homePath().toUtf8() + "/.local/share");
    const QString usual = LanguageModelLocation::setupHint();
    qputenv("XDG_DATA_HOME", path(QStringLiteral("elsewhere")).toUtf8());
    const QString elsewhere = LanguageModelLocation::setupHint();
    qputenv("XDG_DATA_HOME", dataHome);
    // A folder below the home folder is shortened with a tilde, while one elsewhere is written out
    // in full.
    EXPECT_EQ(usual, QStringLiteral("Put a language model file (.gguf) in ~/.local/share/Pellovane/Models, then come back."));
    EXPECT_EQ(elsewhere, QStringLiteral("Put a language model file (.gguf) in %1, then come back.")
                             .arg(path(QStringLiteral("elsewhere/Pellovane/Models"))));
}

// Uses the real model class in place of the scripted one. The first half needs no engine; the
// second half does, and is skipped in builds without one.
TEST_F(ModelLocation, TheRealModelNeedsAModelFileAndSaysWhyOneDoesNotLoad)
{
    QSettings settings(QStringLiteral("Pellovane"), QStringLiteral("Pellovane"));
    settings.remove(QStringLiteral("languageModelPath"));
    // The model is given the lookup function, not a path. That is why the same object can notice
    // the setting changed further down.
    LlamaLanguageModel model(&LanguageModelLocation::current);
    // The sandbox's Models folder is empty.
    EXPECT_EQ(IntelligenceAvailability::unavailable(model),
              (Unavailable{QStringLiteral("Needs a local language model."), std::nullopt,
                           LlamaLanguageModel::isBuiltIn() ? std::nullopt : std::optional(model.availability().reason),
                           LanguageModelLocation::setupHint()}));

    if (!LlamaLanguageModel::isBuiltIn())
        GTEST_SKIP() << "this build has no llama.cpp engine (run scripts/build-llama)";
    settings.setValue(QStringLiteral("languageModelPath"), writeFile(QStringLiteral("chat.gguf"), "not a model"));
    // Writes the setting out, so that a lookup through another QSettings object finds it.
    settings.sync();
    const auto unavailable = IntelligenceAvailability::unavailable(model);
    // Removed before the assertions because a failed ASSERT_TRUE leaves the test at once, which
    // would keep a path to a sandbox file in the settings.
    settings.remove(QStringLiteral("languageModelPath"));
    ASSERT_TRUE(unavailable.has_value());
    EXPECT_TRUE(unavailable->message.startsWith(QStringLiteral("The local language model isn't ready")));
    EXPECT_EQ(unavailable->detail, QStringLiteral("the file is not a GGUF model"));
}

} // namespace
