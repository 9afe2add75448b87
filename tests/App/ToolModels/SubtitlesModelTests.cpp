/*
 * Drives the subtitles model from transcription through editing to export, with a scripted speech
 * engine in place of a real one. A run begins with startTranscription or prepare; its reports and
 * result reach the model through the event loop, so a test has to wait with qWaitFor or settle
 * before it reads captions. The playhead, search, nudge, split and undo tests share the three
 * captions made by transcribeThreeSentences, and their expected numbers are worked out from those
 * times. Captions are addressed by id, and edits take an undo stack that may be null.
 */
#include "App/ToolModels/SubtitlesModel.h"

#include "App/Background/BackgroundWork.h"

#include "Engine/JobRunner.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/Speech/CaptionSegmenter.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

/// A speech engine that reports `preparing`, then the scripted fractions, then returns the scripted words
/// or throws the scripted error. With `hold`, it waits there first, deaf to cancellation, so its reports and
/// result arrive after whatever the test did meanwhile.
class ScriptedTranscriber final : public Transcriber {
public:
    // An error takes precedence over the words, since it is rethrown before the result is built.
    // The semaphore is held by shared pointer so that copies of the script wait on the same one
    // the test releases.
    struct Script {
        QList<TranscribedWord> words;
        std::optional<QString> languageLabel;
        QList<double> fractions{1.0};
        std::exception_ptr error;
        std::shared_ptr<QSemaphore> hold;
    };

    explicit ScriptedTranscriber(Script script) : m_script(std::move(script)) {}

    // Fixed, so that the tests can tell when the model has picked up its engine kind.
    TranscriptionEngineKind engineKind() const override { return TranscriptionEngineKind::whisper; }

    // The path, language and cancel token are left unnamed and unused: what a run reports and
    // returns depends on the script alone.
    TranscriptionResult transcribe(const QString &, const TranscriptionLanguage &, const CancelToken &,
                                   const TranscriptionPhaseHandler &onPhase) const override
    {
        onPhase(TranscriptionPhase::preparing());
        // Takes one permit, so a single release in the test lets one run go on. The semaphores in
        // these tests start with none.
        if (m_script.hold)
            m_script.hold->acquire();
        for (double fraction : m_script.fractions)
            onPhase(TranscriptionPhase::transcribing(fraction));
        if (m_script.error)
            std::rethrow_exception(m_script.error);
        return TranscriptionResult{m_script.words, m_script.languageLabel};
    }

private:
    Script m_script;
};

ScriptedTranscriber::Script speaks(QList<TranscribedWord> words, std::optional<QString> languageLabel = {},
                                   QList<double> fractions = {1.0}, std::shared_ptr<QSemaphore> hold = {})
{
    ScriptedTranscriber::Script script;
    script.words = std::move(words);
    script.languageLabel = std::move(languageLabel);
    script.fractions = std::move(fractions);
    script.hold = std::move(hold);
    return script;
}

ScriptedTranscriber::Script fails(std::exception_ptr error)
{
    ScriptedTranscriber::Script script;
    // Clears the default 1.0, so a failing run goes from preparing straight to its error without
    // any progress report.
    script.fractions = {};
    script.error = std::move(error);
    return script;
}

SubtitlesModel::TranscriberMaker scripted(ScriptedTranscriber::Script script)
{
    // The script is captured by value and copied into a new transcriber on each call, so one maker
    // can serve several runs of the same model.
    return [script] { return std::make_unique<ScriptedTranscriber>(script); };
}

FileItem video(const QString &name = QStringLiteral("talk.mp4"))
{
    // Each call makes a new id, so two calls give two different files to the model. A test that
    // needs the same file twice has to keep the item it got.
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/nowhere/") + name), FileKind::video,
                    1000);
}

/// Three sentences: five words from 0 to 2.5 s, three words right after it until 4 s, and one word at 6 s.
QList<TranscribedWord> threeSentences()
{
    // The full stops and the pause between 4 and 6 s separate the sentences, which gives three
    // captions later on.
    return {{"The", 0.0, 0.5},   {"quick", 0.5, 1.0}, {"brown", 1.0, 1.5}, {"fox", 1.5, 2.0},
            {"jumps.", 2.0, 2.5}, {"Over", 2.5, 3.0}, {"the", 3.0, 3.5},   {"dog.", 3.5, 4.0},
            {"Goodbye.", 6.0, 6.5}};
}

/// Lets every finished look-up reach the model.
void settle()
{
    // The lane has to empty first, so that the results are already queued for the model when
    // events are processed. The second pass delivers events that handling the first ones has
    // queued.
    BackgroundWork::lane(BackgroundWork::Lane::lengthy).waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

/// A model whose captions are those of `threeSentences()`: [0, 2.5] [2.5, 4] [6, 7].
void transcribeThreeSentences(SubtitlesModel &model)
{
    // May be called again on the same model: video() supplies a new file, and the captions of the
    // new run replace the old ones.
    model.setTranscriberMaker(scripted(speaks(threeSentences(), QStringLiteral("English"))));
    model.startTranscription(video());
    // A failed ASSERT returns from this helper but not from the test that called it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isTranscribing(); }));
    ASSERT_EQ(model.phase(), SubtitlesPhase::ready());
    const QList<Caption> &captions = model.captions();
    ASSERT_EQ(captions.size(), 3);
    // The last word ends at 6.5 but its caption runs to 7: a caption this short is stretched to
    // one second.
    const QList<std::tuple<double, double, QString>> expected{
        {0.0, 2.5, "The quick brown fox jumps."}, {2.5, 4.0, "Over the dog."}, {6.0, 7.0, "Goodbye."}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(captions.at(i).start, std::get<0>(expected.at(i)));
        ASSERT_EQ(captions.at(i).end, std::get<1>(expected.at(i)));
        ASSERT_EQ(captions.at(i).text, std::get<2>(expected.at(i)));
    }
}

TEST(SubtitlesModel, StartsIdleWithAutoDetectAndBurnIn)
{
    SubtitlesModel model;
    // Values are read by property name through the meta-object, which also checks that the
    // properties are registered. An unknown name would give an invalid QVariant and fail the
    // comparison.
    const QList<std::pair<const char *, QVariant>> starting{
        {"options", QVariant::fromValue(SubtitlesOptions{})},
        {"phase", QVariant::fromValue(SubtitlesPhase::idle())},
        {"isTranscribing", QVariant(false)},
        {"captions", QVariant::fromValue(QList<Caption>{})},
        {"selectedCaptionID", QVariant::fromValue(std::optional<QUuid>())},
        {"activeCaptionID", QVariant::fromValue(std::optional<QUuid>())},
        {"followPlayback", QVariant(true)},
        {"editingCaptionID", QVariant::fromValue(std::optional<QUuid>())},
        {"isScrollingList", QVariant(false)},
        {"engineKind", QVariant::fromValue(std::optional<TranscriptionEngineKind>())},
        {"languageLabel", QVariant::fromValue(std::optional<QString>())},
        {"lastExportedOutput", QVariant::fromValue(std::optional<SubtitleOutput>())},
        {"seekTarget", QVariant(0.0)},
        {"seekToken", QVariant(0)},
    };
    for (const auto &[name, value] : starting)
        EXPECT_EQ(model.property(name), value) << name;
    EXPECT_EQ(model.options().language.id, "auto");
    EXPECT_EQ(model.options().output, SubtitleOutput::burnIn);
    EXPECT_EQ(model.options().style, (SubtitleStyle{CaptionFontSize::medium, CaptionPosition::bottom, true}));
    EXPECT_NE(model.runner(), nullptr);
    EXPECT_EQ(model.runner()->parent(), &model);
}

// One scripted run and the phase and number of captions it has to end with.
struct Outcome {
    const char *name;
    ScriptedTranscriber::Script script;
    SubtitlesPhase phase;
    int captionCount;
};

class TranscriptionOutcome : public ::testing::TestWithParam<Outcome> {};

TEST_P(TranscriptionOutcome, EndsInItsPhaseWithItsCaptions)
{
    SubtitlesModel model;
    model.setTranscriberMaker(scripted(GetParam().script));
    model.startTranscription(video());
    // Read before any event is processed, so startTranscription itself must have set the phase and
    // the engine kind; neither may wait for the engine's first report.
    EXPECT_EQ(model.phase(), SubtitlesPhase::preparing());
    EXPECT_EQ(model.engineKind(), TranscriptionEngineKind::whisper);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isTranscribing(); }));
    EXPECT_EQ(model.phase(), GetParam().phase);
    ASSERT_EQ(model.captions().size(), GetParam().captionCount);
    // A run with captions selects the first one, while a run that ends empty or failed leaves
    // nothing selected.
    if (GetParam().captionCount > 0) {
        EXPECT_EQ(model.selectedCaptionID(), model.captions().first().id);
        EXPECT_EQ(model.languageLabel(), GetParam().script.languageLabel);
    } else {
        EXPECT_EQ(model.selectedCaptionID(), std::nullopt);
    }
}

// A word made of a single space leaves no caption, so that run ends as empty and not as ready. The
// message of a ToolError reaches the phase unchanged, while any other exception is replaced by the
// generic message, so "engine crashed" is not shown.
INSTANTIATE_TEST_SUITE_P(
    SubtitlesModel, TranscriptionOutcome,
    ::testing::Values(
        Outcome{"ready", speaks(threeSentences(), QStringLiteral("English")), SubtitlesPhase::ready(), 3},
        Outcome{"empty", speaks({{" ", 0.0, 1.0}}), SubtitlesPhase::empty(), 0},
        Outcome{"failedWithSentence",
                fails(std::make_exception_ptr(ToolError("Couldn't read the audio."))),
                SubtitlesPhase::failed("Couldn't read the audio."), 0},
        Outcome{"failedUnexpectedly",
                fails(std::make_exception_ptr(std::runtime_error("engine crashed"))),
                SubtitlesPhase::failed(ToolError::genericMessage()), 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SubtitlesModel, EngineReportsReachThePhaseInOrder)
{
    SubtitlesModel model;
    model.setTranscriberMaker(scripted(speaks(threeSentences(), std::nullopt, {0.25, 0.5, 1.0})));
    QList<SubtitlesPhase> seen;
    // The phase is read while the signal is being delivered, so the model has to store the new
    // value before it emits.
    QObject::connect(&model, &SubtitlesModel::phaseChanged, [&] { seen << model.phase(); });
    model.startTranscription(video());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isTranscribing(); }));
    // The engine's own `preparing` equals the phase already set, so it notifies nothing.
    EXPECT_EQ(seen, (QList<SubtitlesPhase>{SubtitlesPhase::preparing(), SubtitlesPhase::transcribing(0.25),
                                           SubtitlesPhase::transcribing(0.5), SubtitlesPhase::transcribing(1.0),
                                           SubtitlesPhase::ready()}));
}

TEST(SubtitlesModel, ACancelledRunsLateReportsAndResultChangeNothing)
{
    SubtitlesModel model;
    // Starts without permits, which keeps the engine blocked after its first report until the test
    // releases it.
    auto hold = std::make_shared<QSemaphore>();
    model.setTranscriberMaker(scripted(speaks(threeSentences(), QStringLiteral("English"), {0.5, 1.0}, hold)));
    model.startTranscription(video());
    // The phase has to be idle as soon as this returns, although the engine is still blocked and
    // has not noticed anything.
    model.cancelTranscription();
    EXPECT_EQ(model.phase(), SubtitlesPhase::idle());

    hold->release(); // the engine goes on reporting and returns its words after the cancel
    settle();
    // By now the reports 0.5 and 1.0 and the words have come in for a run that is no longer
    // current. Accepting them would show a transcribing or ready phase and three captions.
    EXPECT_EQ(model.phase(), SubtitlesPhase::idle());
    EXPECT_TRUE(model.captions().isEmpty());
    EXPECT_EQ(model.languageLabel(), std::nullopt);
}

TEST(SubtitlesModel, ANewerStartOutrunsTheOlderRun)
{
    SubtitlesModel model;
    auto hold = std::make_shared<QSemaphore>();
    model.setTranscriberMaker(scripted(speaks(threeSentences(), QStringLiteral("English"), {0.5, 1.0}, hold)));
    model.startTranscription(video());
    // The first run already has its engine, so the new maker serves the second start alone. Its
    // script has no words, which makes the two results easy to tell apart: empty for the new run,
    // ready with three captions for the old one.
    model.setTranscriberMaker(scripted(speaks({})));
    model.startTranscription(video());
    // This succeeds while the first engine is still blocked, so the newer run must not have to
    // queue behind the older one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == SubtitlesPhase::empty(); }));

    // Lets the older run deliver its stale result and also frees the thread that is blocked in
    // acquire.
    hold->release();
    settle();
    EXPECT_EQ(model.phase(), SubtitlesPhase::empty());
    EXPECT_TRUE(model.captions().isEmpty());
}

TEST(SubtitlesModel, PreparingKeepsTheSameFileAndResetsForNone)
{
    SubtitlesModel model;
    model.setTranscriberMaker(scripted(speaks(threeSentences(), QStringLiteral("English"))));
    // Kept in a variable because the model recognises a file it has prepared by the item, and
    // video() would make a different one.
    const FileItem file = video();
    model.prepare(file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == SubtitlesPhase::ready(); }));
    const QList<Caption> captions = model.captions();
    // A finished run selects the first caption, so picking the last one reveals whether preparing
    // the same file again starts a new run.
    model.setSelectedCaptionID(captions.last().id);

    model.prepare(file);
    EXPECT_EQ(model.phase(), SubtitlesPhase::ready());
    EXPECT_EQ(model.captions(), captions);
    EXPECT_EQ(model.selectedCaptionID(), captions.last().id);

    // Without a file, the results of the run are cleared: phase, captions, selection and language
    // label.
    model.prepare(std::nullopt);
    EXPECT_EQ(model.phase(), SubtitlesPhase::idle());
    EXPECT_TRUE(model.captions().isEmpty());
    EXPECT_EQ(model.selectedCaptionID(), std::nullopt);
    EXPECT_EQ(model.languageLabel(), std::nullopt);
    // The engine kind is the exception and outlives the reset.
    EXPECT_EQ(model.engineKind(), TranscriptionEngineKind::whisper);

    model.prepare(file); // forgotten: the same file is transcribed again
    EXPECT_EQ(model.phase(), SubtitlesPhase::preparing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == SubtitlesPhase::ready(); }));
}

TEST(SubtitlesModel, ThePlayheadFindsTheCaptionItIsIn)
{
    SubtitlesModel model;
    transcribeThreeSentences(model);
    const QList<Caption> captions = model.captions();
    // time → index of the active caption (-1: none), and of captionAtOrBefore
    const QList<std::tuple<double, int, int>> table{
        {-0.1, -1, 0}, {0.0, 0, 0},  {2.49, 0, 0}, {2.5, 1, 1},  {3.9, 1, 1},
        {4.0, -1, 1},  {5.0, -1, 1}, {6.5, 2, 2},  {7.0, -1, 2}, {100.0, -1, 2},
    };
    for (const auto &[time, active, atOrBefore] : table) {
        model.updatePlayhead(time);
        const std::optional<QUuid> expected =
            active < 0 ? std::nullopt : std::optional<QUuid>(captions.at(active).id);
        EXPECT_EQ(model.activeCaptionID(), expected) << "at " << time;
        EXPECT_EQ(model.captionAtOrBefore(time), captions.at(atOrBefore)) << "at " << time;
    }

    QSignalSpy activeChanges(&model, &SubtitlesModel::activeCaptionIDChanged);
    // The loop above ended at 100 s, outside the captions, so 6.1 enters the third one and emits
    // once. The move to 6.2 stays inside it and emits nothing.
    model.updatePlayhead(6.1);
    model.updatePlayhead(6.2);
    EXPECT_EQ(activeChanges.count(), 1);
    // Positions count from 1, and the active caption takes precedence: the selection is still the
    // first caption here, yet the answer is 3.
    EXPECT_EQ(model.currentPosition(), 3);
    // In the gap between 4 and 6 s no caption is active, so the position falls back to the
    // selection.
    model.updatePlayhead(5.0);
    EXPECT_EQ(model.currentPosition(), 1); // the selected first caption
    // An id that belongs to no caption gives no position at all.
    model.setSelectedCaptionID(QUuid::createUuid());
    EXPECT_EQ(model.currentPosition(), std::nullopt);
}

TEST(SubtitlesModel, SeeksAlwaysMoveTheTokenAndNeverGoBelowZero)
{
    SubtitlesModel model;
    transcribeThreeSentences(model);
    model.setScrollingList(true);
    // The target is held at 0 and so does not change from its starting value, but the token still
    // moves from 0 to 1. That is how a repeated seek to the same time can be noticed.
    model.seek(-3);
    EXPECT_EQ(model.seekTarget(), 0.0);
    EXPECT_EQ(model.seekToken(), 1);
    // A seek also ends the scrolling state that was set above.
    EXPECT_FALSE(model.isScrollingList());
    model.seek(0);
    EXPECT_EQ(model.seekToken(), 2);

    const Caption second = model.captions().at(1);
    // Selecting and seeking in one call goes to the caption's start, 2.5 s, and counts as one more
    // seek.
    model.selectAndSeek(second);
    EXPECT_EQ(model.selectedCaptionID(), second.id);
    EXPECT_EQ(model.seekTarget(), 2.5);
    EXPECT_EQ(model.seekToken(), 3);
}

TEST(SubtitlesModel, FollowsPlaybackOnlyWhenNobodyScrollsOrEdits)
{
    SubtitlesModel model;
    EXPECT_TRUE(model.shouldFollowActiveCaption());
    model.setScrollingList(true);
    EXPECT_FALSE(model.shouldFollowActiveCaption());
    // Starting playback ends the scrolling state, so following resumes without a call to
    // setScrollingList(false).
    model.playbackStarted();
    EXPECT_TRUE(model.shouldFollowActiveCaption());
    // An edit in progress blocks following by itself, with scrolling off and the option still on.
    model.setEditingCaptionID(QUuid::createUuid());
    EXPECT_FALSE(model.shouldFollowActiveCaption());
    model.setEditingCaptionID(std::nullopt);
    // With editing and scrolling out of the way, this shows that the option alone is enough to
    // stop following.
    model.setFollowPlayback(false);
    EXPECT_FALSE(model.shouldFollowActiveCaption());
}

TEST(SubtitlesModel, SearchFindsTextIgnoringCaseAndLineBreaks)
{
    SubtitlesModel model;
    transcribeThreeSentences(model);
    const QList<Caption> captions = model.captions();
    // Puts a line break between "the" and "lazy" in the second caption, so that a query has to
    // match across it. A null undo stack makes the edit without recording it.
    model.updateText(captions.at(1).id, QStringLiteral("Over the\nlazy dog."), nullptr);
    // The query is trimmed and compared without regard to case, so the padded THE finds "The
    // quick" and "Over the". A line break in the caption counts as a space, but one inside the
    // query does not: "the lazy" matches where "the\nlazy" finds nothing. A query of blanks
    // matches no caption, not the whole list.
    const QList<std::pair<QString, QList<int>>> table{
        {QStringLiteral(" \tTHE\t "), {0, 1}}, {QStringLiteral("the lazy"), {1}},
        {QStringLiteral("goodbye"), {2}},      {QStringLiteral("   "), {}},
        {QStringLiteral("cat"), {}},           {QStringLiteral("the\nlazy"), {}},
    };
    for (const auto &[query, indexes] : table) {
        QList<QUuid> expected;
        for (int index : indexes)
            expected << captions.at(index).id;
        EXPECT_EQ(model.matches(query), expected) << query.toStdString();
    }
}

TEST(SubtitlesModel, AnExportIsRememberedOnlyWhenItsBatchStarts)
{
    SubtitlesModel model;
    transcribeThreeSentences(model);
    // Options are replaced as a whole, so the language and style are carried over to change
    // nothing but the output.
    model.setOptions({model.options().language, SubtitleOutput::srt, model.options().style});
    model.exportCaptions(video());
    EXPECT_EQ(model.lastExportedOutput(), SubtitleOutput::srt);
    ASSERT_EQ(model.runner()->items().size(), 1);
    // Remembered to prove below that the running batch is the same one, since an item count of 1
    // would also fit a batch that had been replaced.
    const QUuid firstJob = model.runner()->items().first().id;

    model.setOptions({model.options().language, SubtitleOutput::vtt, model.options().style});
    model.exportCaptions(video()); // the first batch still runs: ignored
    // The second export was turned down, so the remembered output stays at srt although the
    // options now say vtt.
    EXPECT_EQ(model.lastExportedOutput(), SubtitleOutput::srt);
    ASSERT_EQ(model.runner()->items().size(), 1);
    EXPECT_EQ(model.runner()->items().first().id, firstJob);
    // The batch is stopped and waited for, so that nothing is running when the model goes out of
    // scope.
    model.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.runner()->isRunning(); }));
}

TEST(SubtitlesModel, AnEqualWriteEmitsNothing)
{
    SubtitlesModel model;
    const QUuid id = QUuid::createUuid();
    // The two ids get a value first; their writes in the table then repeat it. The other three
    // writes repeat the model's starting values.
    model.setSelectedCaptionID(id);
    model.setEditingCaptionID(id);
    const QList<std::pair<const char *, std::function<void()>>> writes{
        {"options", [&] { model.setOptions(SubtitlesOptions{}); }},
        {"selectedCaptionID", [&] { model.setSelectedCaptionID(id); }},
        {"editingCaptionID", [&] { model.setEditingCaptionID(id); }},
        {"followPlayback", [&] { model.setFollowPlayback(true); }},
        {"isScrollingList", [&] { model.setScrollingList(false); }},
    };
    for (const auto &[name, write] : writes) {
        // The notify signal is looked up from the property name, so a row needs no signal of its
        // own and the spy watches the one bound to that property.
        const QMetaProperty property =
            model.metaObject()->property(model.metaObject()->indexOfProperty(name));
        QSignalSpy spy(&model, property.notifySignal());
        write();
        EXPECT_EQ(spy.count(), 0) << name;
    }
}

// Editing

struct Edit {
    const char *name;
    // The text that the undo stack has to show for this edit, both as undo and as redo.
    QString action;
    // Receives the captions from before the edit, which is where the edits get their ids from.
    std::function<void(SubtitlesModel &, const QList<Caption> &, QUndoStack *)> apply;
    /// The texts after the edit and the caption times, as (start, end) pairs.
    QStringList texts;
    QList<std::pair<double, double>> times;
};

class CaptionEdit : public ::testing::TestWithParam<Edit> {};

TEST_P(CaptionEdit, IsUndoneAndRedoneByName)
{
    SubtitlesModel model;
    transcribeThreeSentences(model);
    const QList<Caption> before = model.captions();
    QUndoStack undo;

    GetParam().apply(model, before, &undo);
    const QList<Caption> after = model.captions();
    QStringList texts;
    QList<std::pair<double, double>> times;
    for (const Caption &caption : after) {
        texts << caption.text;
        times.append({caption.start, caption.end});
    }
    EXPECT_EQ(texts, GetParam().texts);
    ASSERT_EQ(times.size(), GetParam().times.size());
    // A split places its cut at a fraction such as 2.5 * 9 / 26, so the times are compared with a
    // small tolerance instead of exactly.
    for (int i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(times.at(i).first, GetParam().times.at(i).first, 1e-9) << i;
        EXPECT_NEAR(times.at(i).second, GetParam().times.at(i).second, 1e-9) << i;
    }
    // One edit makes one command, even when it touches two captions as a merge or split does; a
    // single undo then takes back the whole edit.
    ASSERT_EQ(undo.count(), 1);
    EXPECT_EQ(undo.undoText(), GetParam().action);

    undo.undo();
    EXPECT_EQ(model.captions(), before);
    EXPECT_EQ(undo.redoText(), GetParam().action);
    undo.redo();
    EXPECT_EQ(model.captions(), after);
    EXPECT_EQ(undo.undoText(), GetParam().action);
}

// Text of three lines is folded to two before it is stored. A merge joins the texts with a space
// and runs from the first start to the second end, 0 to 4. The split falls at about 0.865 s. In
// the nudge, the start cannot move from 2.5 to 2.0 because the previous caption ends at 2.5, while
// the end goes from 4 to 5, still short of the next start at 6. Deleting leaves a gap and does not
// shift the captions that follow.
INSTANTIATE_TEST_SUITE_P(
    SubtitlesModel, CaptionEdit,
    ::testing::Values(
        Edit{"edit", "Edit Caption",
             [](SubtitlesModel &m, const QList<Caption> &c, QUndoStack *u) { m.updateText(c[2].id, "Bye\nnow\nall", u); },
             {"The quick brown fox jumps.", "Over the dog.", "Bye\nnow all"},
             {{0, 2.5}, {2.5, 4}, {6, 7}}},
        Edit{"merge", "Merge Captions",
             [](SubtitlesModel &m, const QList<Caption> &c, QUndoStack *u) { m.mergeWithNext(c[0].id, u); },
             {"The quick brown fox jumps. Over the dog.", "Goodbye."},
             {{0, 4}, {6, 7}}},
        // Five words: two and three; the first part "The quick" is 9 of 26 characters of 2.5 s.
        Edit{"split", "Split Caption",
             [](SubtitlesModel &m, const QList<Caption> &c, QUndoStack *u) { m.split(c[0].id, u); },
             {"The quick", "brown fox jumps.", "Over the dog.", "Goodbye."},
             {{0, 2.5 * 9 / 26}, {2.5 * 9 / 26, 2.5}, {2.5, 4}, {6, 7}}},
        Edit{"nudge", "Nudge Timing",
             [](SubtitlesModel &m, const QList<Caption> &c, QUndoStack *u) { m.nudge(c[1].id, -0.5, 1.0, u); },
             {"The quick brown fox jumps.", "Over the dog.", "Goodbye."},
             {{0, 2.5}, {2.5, 5}, {6, 7}}},
        Edit{"delete", "Delete Caption",
             [](SubtitlesModel &m, const QList<Caption> &c, QUndoStack *u) { m.remove(c[1].id, u); },
             {"The quick brown fox jumps.", "Goodbye."},
             {{0, 2.5}, {6, 7}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SubtitlesModel, EditsKeepTheirIdsAndMoveTheSelection)
{
    SubtitlesModel model;
    transcribeThreeSentences(model);
    const QList<Caption> c = model.captions();

    // The first half keeps the caption's id, and with it the selection; the second half gets a new
    // id.
    model.split(c[0].id, nullptr);
    ASSERT_EQ(model.captions().size(), 4);
    EXPECT_EQ(model.captions().at(0).id, c[0].id);
    EXPECT_NE(model.captions().at(1).id, c[0].id);
    EXPECT_EQ(model.selectedCaptionID(), c[0].id);

    model.mergeWithNext(c[0].id, nullptr); // the two halves again
    ASSERT_EQ(model.captions().size(), 3);
    EXPECT_EQ(model.captions().at(0).id, c[0].id);
    // The halves "The quick" and "brown fox jumps." joined by a space give back the original text
    // exactly.
    EXPECT_EQ(model.captions().at(0).text, c[0].text);
    EXPECT_EQ(model.selectedCaptionID(), c[0].id);

    model.remove(c[2].id, nullptr); // not selected: the selection stays
    EXPECT_EQ(model.selectedCaptionID(), c[0].id);
    model.remove(c[0].id, nullptr); // selected: the caption that followed it
    EXPECT_EQ(model.selectedCaptionID(), c[1].id);
    model.setSelectedCaptionID(c[1].id);
    model.remove(c[1].id, nullptr); // the only one left: no selection
    EXPECT_TRUE(model.captions().isEmpty());
    EXPECT_EQ(model.selectedCaptionID(), std::nullopt);
}

TEST(SubtitlesModel, DeletingTheSelectedLastCaptionSelectsTheNewLast)
{
    SubtitlesModel model;
    transcribeThreeSentences(model);
    const QList<Caption> c = model.captions();
    // There is no caption after this one to move to, so the selection has to go to the one before
    // it.
    model.setSelectedCaptionID(c[2].id);
    model.remove(c[2].id, nullptr);
    EXPECT_EQ(model.selectedCaptionID(), c[1].id);
}

TEST(SubtitlesModel, EditsThatChangeNothingRegisterNothing)
{
    SubtitlesModel model;
    transcribeThreeSentences(model);
    const QList<Caption> c = model.captions();
    QUndoStack undo;
    // The caption already has this text, so there is no change to record.
    model.updateText(c[0].id, c[0].text, &undo);
    // An id that belongs to no caption is ignored, here and in the removal below.
    model.updateText(QUuid::createUuid(), QStringLiteral("x"), &undo);
    model.nudge(c[0].id, -1.0, 0, &undo);   // already at 0
    model.nudge(c[0].id, 0, 1.0, &undo);    // the next caption starts where it ends
    model.mergeWithNext(c[2].id, &undo);    // no next caption
    model.split(c[2].id, &undo);            // one word
    model.remove(QUuid::createUuid(), &undo);
    // The seven calls share one stack, so a stray command from any of them is caught here.
    EXPECT_EQ(undo.count(), 0);
    EXPECT_EQ(model.captions(), c);
}

TEST(SubtitlesModel, NudgesStayWithinNeighboursAndKeepAFifthOfASecond)
{
    // (caption, start delta, end delta) → (start, end)
    const QList<std::tuple<int, double, double, double, double>> table{
        {1, 5.0, 0, 3.8, 4.0},    // start pushed past the end stops 0.2 s before it
        {1, -2.0, 0, 2.5, 4.0},   // start pulled back stops at the previous caption's end
        {1, 0, 9.0, 2.5, 6.0},    // end stops at the next caption's start
        {2, 0, 1000.0, 6.0, 1007.0}, // the last caption's end has no upper bound
        {0, 0, -5.0, 0.0, 0.2},   // end pulled before the start stops 0.2 s after it
    };
    for (const auto &[index, startBy, endBy, start, end] : table) {
        // A new model for each row, so that the limits are measured from the untouched times and
        // not from the result of the row before.
        SubtitlesModel model;
        transcribeThreeSentences(model);
        const QUuid id = model.captions().at(index).id;
        model.nudge(id, startBy, endBy, nullptr);
        EXPECT_NEAR(model.captions().at(index).start, start, 1e-9) << index << " " << startBy << " " << endBy;
        EXPECT_NEAR(model.captions().at(index).end, end, 1e-9) << index << " " << startBy << " " << endBy;
    }
}

TEST(SubtitlesModel, ClampsTextToTwoLines)
{
    // The first line break stays and the later ones turn into spaces, which is why two bare line
    // breaks become one break and a space. The length of a line is not limited: two lines of 80
    // characters pass unchanged.
    const QList<std::pair<QString, QString>> table{
        {"one", "one"},
        {"one\ntwo", "one\ntwo"},
        {"one\ntwo\nthree\nfour", "one\ntwo three four"},
        {"\n\n", "\n "},
        {QString(80, u'x') + "\n" + QString(80, u'y'), QString(80, u'x') + "\n" + QString(80, u'y')},
    };
    for (const auto &[text, clamped] : table)
        EXPECT_EQ(SubtitlesModel::clampToTwoLines(text), clamped) << text.toStdString();
}

TEST(SubtitlesModel, APendingEditIsCommittedWithoutUndoByASeek)
{
    SubtitlesModel model;
    transcribeThreeSentences(model);
    const QUuid id = model.captions().at(0).id;
    QUndoStack undo;

    model.setPendingEdit(id, QStringLiteral("Typed"));
    // Clearing takes an id so that one caption cannot discard the text being typed into another.
    model.clearPendingEdit(model.captions().at(1).id); // another caption's id keeps it
    ASSERT_TRUE(model.pendingEdit().has_value());
    // A seek takes no undo stack, so the text it commits on the way cannot be undone.
    model.seek(1.0);
    EXPECT_EQ(model.captions().at(0).text, "Typed");
    EXPECT_FALSE(model.pendingEdit().has_value());
    EXPECT_EQ(undo.count(), 0);

    model.setPendingEdit(id, QStringLiteral("Typed"));
    // The result says whether a caption changed. It is false for text equal to the caption's own,
    // and also when nothing is pending, as at the end of this test.
    EXPECT_FALSE(model.commitPendingEdit(&undo)); // same text: no change, nothing to undo
    model.setPendingEdit(id, QStringLiteral("Typed again"));
    EXPECT_TRUE(model.commitPendingEdit(&undo));
    EXPECT_EQ(undo.undoText(), "Edit Caption");
    // Dropped before it is committed, so the caption keeps "Typed again".
    model.setPendingEdit(id, QStringLiteral("Dropped"));
    model.clearPendingEdit(id);
    EXPECT_FALSE(model.commitPendingEdit(nullptr));
}

TEST(SubtitlesModel, UndoAfterANewTranscriptionLeavesTheNewCaptionsAlone)
{
    SubtitlesModel model;
    transcribeThreeSentences(model);
    QUndoStack undo;
    // Leaves a command on the stack that refers to the captions of the first run.
    model.remove(model.captions().at(0).id, &undo);
    // The new run replaces the captions while that command stays on the stack, because the model
    // is not told about the stack here.
    transcribeThreeSentences(model);
    const QList<Caption> fresh = model.captions();
    undo.undo();
    EXPECT_EQ(model.captions(), fresh);
    // Were the old removal applied to the new list, three captions would become two; both
    // directions have to leave the list as it is.
    undo.redo();
    EXPECT_EQ(model.captions(), fresh);
}

} // namespace
