// The translate screen and strip in the window, with the local model scripted as the translation engine: a
// long document goes through in batches of twelve with the ring held below done, a document whose segments
// keep coming back untranslated fails instead of passing half done, a mixed batch ends "Done 2 of 2" with
// the strip counting the successes, and Cancel or leaving the screen stops a run at once.

#include "DocumentAIScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/AI/TranslatePanel.h"
#include "UI/AI/TranslateStage.h"
#include "UI/AI/TranslateStrip.h"
#include "UI/Components/OptionRadioList.h"
#include "UI/Stage/FailedResult.h"
#include "UI/Stage/ProgressRing.h"
#include "UI/Stage/QueueCard.h"
#include "UI/Strips/MainButton.h"
#include "UI/Strips/StripFigure.h"

#include "App/AI/TranslateModel.h"
#include "DesignSystem/Kit/Button.h"

#include "Support/ExternalTools.h"

#include <QComboBox>
#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QThread>

#include <atomic>

namespace {

const QByteArray kPortuguese = "O relatório trimestral mostra que as vendas cresceram em todas as regiões. "
                               "A nossa equipa abriu dois novos escritórios nesta primavera.";

/// The texts of a translation request, by id.
QJsonObject textsOf(const QString &prompt)
{
    // Everything after the first blank line of the prompt is parsed as one JSON object. If that
    // part isn't valid JSON, the result is an empty object, and the scripted answer is then "{}".
    return QJsonDocument::fromJson(prompt.mid(prompt.indexOf(QStringLiteral("\n\n")) + 2).toUtf8()).object();
}

/// Translates every text as "ES: <text>", leaving out the ids `drop` names.
ScriptedLanguageModel::Responder translator(std::function<bool(const QString &id, int call)> drop = {})
{
    // The counter is shared because the responder is stored as a std::function, whose copies must
    // all go on counting from the same number. It is atomic so that the count holds whichever
    // thread makes the request.
    auto calls = std::make_shared<std::atomic<int>>(0);
    return [drop, calls](const ScriptedLanguageModel::Request &request) {
        // Calls count from 0, so `call == 0` in a drop rule means the first request this responder
        // gets.
        const int call = (*calls)++;
        QJsonObject answer;
        const QJsonObject texts = textsOf(request.prompt);
        // A dropped id is missing from the answer altogether; it is not sent back with an empty
        // text.
        for (auto it = texts.begin(); it != texts.end(); ++it)
            if (!drop || !drop(it.key(), call))
                answer.insert(it.key(), QStringLiteral("ES: ") + it.value().toString());
        return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
    };
}

class TranslateScreen : public DocumentAIScreensTest {
protected:
    // Writes a text file of numbered paragraphs with a blank line after each. The numbers start at
    // 1, so a test can look for the last paragraph by its count.
    QString document(const QString &name, int paragraphs)
    {
        QByteArray text;
        for (int i = 1; i <= paragraphs; ++i)
            text += "Paragraph number " + QByteArray::number(i) + " of the quarterly report about our sales.\n\n";
        return writeFile(name, text);
    }
    TranslateModel &translate() const { return *model->toolModel<TranslateModel>(ToolIds::aiTranslate); }
    // Starts the run from the keyboard, as a user would. It settles first so that files just added
    // have reached the window before the shortcut does.
    void run()
    {
        settle();
        QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier);
    }
    // Keeps the event loop turning for up to 60 seconds and returns false on a timeout. A failed
    // document also counts as finished, so callers still have to check its state.
    bool finished() { return QTest::qWaitFor([&] { return translate().isFinished(); }, 60000); }
};

TEST_F(TranslateScreen, ALongDocumentGoesInBatchesOfTwelveAndIsFiledAsAWordDocument)
{
    // A batch takes a moment, as an engine's would, so the screen shows the run under way.
    language.setResponder([inner = translator()](const ScriptedLanguageModel::Request &request) {
        QThread::msleep(150);
        return inner(request);
    });
    open(QStringLiteral("ai.translate"));
    add({document(QStringLiteral("report.txt"), 25)});
    QList<double> seen;
    QObject::connect(&translate(), &TranslateModel::itemChanged, window.get(), [&] {
        if (!translate().items().first().state.isRunning())
            return;
        const double now = translate().items().first().state.progress();
        // Only changes are kept, so repeated signals with the same progress don't add entries to
        // the exact list compared below.
        if (seen.isEmpty() || seen.last() != now)
            seen << now;
    });
    double ring = 0;
    QObject::connect(&translate(), &TranslateModel::itemChanged, window.get(), [&] {
        // While the document is being translated (not once it is done and filed).
        if (auto *shownRing = window->findChild<ProgressRing *>(); shownRing && translate().items().first().state.isRunning())
            ring = std::max(ring, shownRing->fraction());
    });
    run();
    ASSERT_TRUE(finished());
    // With 25 paragraphs the batches are 12, 12 and 1: 12/25 is 0.48, 24/25 is 0.96, and the last
    // batch would give 1.0 but is held at 0.99 while the item is still running.
    EXPECT_EQ(seen, (QList<double>{0.48, 0.96, 0.99}));
    EXPECT_GT(ring, 0.9);
    EXPECT_LE(ring, 0.99);
    const JobState state = translate().items().first().state;
    ASSERT_TRUE(state.isDone()) << state.message().toStdString();
    const QString output = state.result()->outputURL.toLocalFile();
    EXPECT_TRUE(output.endsWith(QStringLiteral("report (Spanish).docx")));
    EXPECT_TRUE(output.contains(QDate::currentDate().toString(Qt::ISODate))) << output.toStdString();
    // A .docx file is a zip archive, and `-p` prints the named entry to standard output, so
    // nothing has to be unpacked to disk.
    const ExternalTools::Result xml = ExternalTools::runOrFail(QStringLiteral("unzip"), {QStringLiteral("-p"), output, QStringLiteral("word/document.xml")});
    // Paragraph 25 is alone in the third batch, so finding it shows that the last, short batch
    // reached the file too.
    EXPECT_TRUE(xml.standardOutput.contains("ES: Paragraph number 25"));
}

// One way for the engine to behave and the outcome expected of it. When `throws` is set, `drop`
// isn't used; `translated` says whether the document should end as done.
struct EngineCase {
    const char *name;
    std::function<bool(const QString &, int)> drop;
    bool throws;
    bool translated;
};

class TranslateEngine : public TranslateScreen, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(TranslateEngine, AMissingSegmentIsAskedOnceMoreAndNeverPassedOffAsDone)
{
    if (GetParam().throws) {
        // The return type is spelled out because a body that only throws would be deduced as void,
        // which doesn't fit a responder returning text.
        language.setResponder([](const ScriptedLanguageModel::Request &) -> QString { throw std::runtime_error("engine down"); });
    } else {
        language.setResponder(translator(GetParam().drop));
    }
    open(QStringLiteral("ai.translate"));
    add({document(QStringLiteral("notes.txt"), 3)});
    run();
    ASSERT_TRUE(finished());
    settle();
    const JobState state = translate().items().first().state;
    EXPECT_EQ(state.isDone(), GetParam().translated) << state.message().toStdString();
    if (GetParam().translated)
        return;
    // The wording is checked only for dropped segments; after an engine error the test asks just
    // that the document isn't done.
    if (!GetParam().throws) {
        EXPECT_EQ(state.message(), QStringLiteral("This document couldn't be translated."));
    }
    auto *failure = shown<FailedResult>(QString());
    ASSERT_NE(failure, nullptr);
    auto *again = failure->findChild<QAbstractButton *>();
    ASSERT_NE(again, nullptr);
    // The button on the failure screen takes the tool back to its start: no longer finished, and
    // with an empty list.
    again->click();
    settle();
    EXPECT_FALSE(translate().isFinished());
    EXPECT_TRUE(translate().items().isEmpty());
}

// In "droppedOnce" segment 1 is missing only from call 0, so asking again brings it in and the
// document is done. In "droppedAlways" segments 0 and 1 are missing from every answer, so asking
// again can't help.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateEngine,
    ::testing::Values(EngineCase{"droppedOnce", [](const QString &id, int call) { return call == 0 && id == QLatin1String("1"); }, false, true},
                      EngineCase{"droppedAlways", [](const QString &id, int) { return id == QLatin1String("1") || id == QLatin1String("0"); }, false, false},
                      EngineCase{"engineError", {}, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TranslateScreen, AMixedBatchIntoBrazilianPortugueseEndsDoneWithThePlainTextOutput)
{
    language.setResponder(translator());
    open(QStringLiteral("ai.translate"));
    add({document(QStringLiteral("report.txt"), 2), writeFile(QStringLiteral("relatorio.txt"), kPortuguese)});

    // The options panel writes the model.
    TranslateInspector panel(translate());
    auto *languages = panel.findChild<QComboBox *>(QStringLiteral("translateInspector.language"));
    const int index = languages->findText(QStringLiteral("Portuguese (Brazil)"));
    ASSERT_GE(index, 0);
    languages->setCurrentIndex(index);
    // Qt emits `activated` only when a user picks an entry, not on setCurrentIndex, so the test
    // sends it by hand.
    Q_EMIT languages->activated(index);
    panel.findChild<OptionRadioList *>()->row(QStringLiteral("txt"))->click();
    EXPECT_EQ(translate().options().textOutput, TranslateOutputFormat::txt);
    settle();

    auto *queue = shown<QueueCard>(QString());
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->figures().at(1).value, QStringLiteral("Portuguese (Brazil)"));
    EXPECT_EQ(queue->figures().at(2).value, QStringLiteral("—"));
    run();
    ASSERT_TRUE(finished());
    settle();
    EXPECT_EQ(shown<QueueCard>(QString())->figures().at(2), (QueueFigure{QStringLiteral("Done"), QStringLiteral("2 of 2"), std::nullopt, false}));
    auto *done = shown<StripFigure>(QStringLiteral("translateStrip.done"));
    ASSERT_NE(done, nullptr);
    // The queue card counts both documents as done, but the strip counts only the one that
    // produced a file. The text already in Portuguese gives no result, hence one entry in the
    // results below.
    EXPECT_EQ(done->valueLabel()->text(), QStringLiteral("1 of 2"));
    const QList<FileResult> results = translate().results();
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results.first().outputURL.toLocalFile().endsWith(QStringLiteral("report (Portuguese (Brazil)).txt")));
    QFile written(results.first().outputURL.toLocalFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The "ES: " prefix comes from the scripted translator, which adds it whatever the target
    // language is.
    EXPECT_TRUE(written.readAll().startsWith("ES: Paragraph number 1"));
}

TEST_F(TranslateScreen, CancelAndLeavingTheScreenStopARunAtOnce)
{
    // The semaphore starts with no permits, so each request waits until the release at the end or
    // for two seconds, then answers either way. Sharing it keeps it alive for a request that
    // outlasts the test body.
    auto gate = std::make_shared<QSemaphore>();
    language.setResponder([gate, inner = translator()](const ScriptedLanguageModel::Request &request) {
        gate->tryAcquire(1, 2000);
        return inner(request);
    });
    open(QStringLiteral("ai.translate"));
    add({document(QStringLiteral("one.txt"), 2), document(QStringLiteral("two.txt"), 2)});
    run();
    // Waiting for a pending target makes sure the cancel lands on a run that has begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return translate().pendingTargetCode().has_value(); }, 20000));
    QTest::keyClick(window.get(), Qt::Key_Period, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(translate().isRunning());
    MainButton *main = nullptr;
    for (auto *button : window->findChildren<MainButton *>())
        if (button->isVisibleTo(window.get()) && button->spec().style == MainButton::Style::primary)
            main = button;
    ASSERT_NE(main, nullptr);
    // Both documents are still listed after the cancel, so the second run needs no new files.
    EXPECT_EQ(main->spec().title, QStringLiteral("Translate 2 documents"));

    run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return translate().pendingTargetCode().has_value(); }, 20000));
    open(QStringLiteral("ai.summarize"));
    EXPECT_FALSE(translate().isRunning());
    // Lets requests still held at the gate go on without sitting out their two seconds.
    gate->release(8);
}

} // namespace
