/*
 * Checks which widget the stage container shows for the current selection: the home view for no
 * tool, a registered stage where the registry has one, and otherwise a coming soon view with a
 * message. The fixture owns the fakes, the job runners, the registry and the container. Tests that
 * register stages do so before `build()`, because constructing the container also checks the
 * registry against the catalogue. After that, `select()` or a signal from a fake drives the
 * container, and `shown()` reads the result by type.
 */
#include "UI/Shell/FakeShellContext.h"
#include "UI/Stage/StageFakes.h"
#include "UI/Strips/FakeStripContext.h"

#include "UI/Shell/ComingSoonView.h"
#include "UI/Shell/HomeView.h"
#include "UI/Shell/StageContainer.h"
#include "UI/Shell/ToolStageRegistry.h"

#include "DesignSystem/Kit/Label.h"
#include "Engine/JobRunner.h"
#include "Model/ToolCatalog.h"
#include "Support/TestSandbox.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Stages a test registers as the families do: video, audio, image and PDF tools, one of them an editor.
const QStringList registeredIds{
    QStringLiteral("video.compress"), QStringLiteral("video.convert"),      QStringLiteral("video.gif"),
    QStringLiteral("video.mute"),     QStringLiteral("video.extractAudio"), QStringLiteral("video.frames"),
    QStringLiteral("video.speed"),    QStringLiteral("video.merge"),        QStringLiteral("video.trim"),
    QStringLiteral("pdf.compress"),
    QStringLiteral("audio.convert"),  QStringLiteral("audio.trim"),         QStringLiteral("video.replaceAudio"),
    QStringLiteral("image.convert"),  QStringLiteral("image.resize"),       QStringLiteral("image.stripMetadata"),
    QStringLiteral("image.compress"),
};

// The text tools have no runner in the application.
const QStringList toolsWithoutRunner{QStringLiteral("ai.translate"),       QStringLiteral("ai.summarize"),
                                     QStringLiteral("ai.meetingNotes"),    QStringLiteral("ai.videoChapters"),
                                     QStringLiteral("ai.receiptsToSheet"), QStringLiteral("ai.chatPdf")};

/// Collects the warnings logged while it lives.
class WarningCapture {
public:
    WarningCapture()
    {
        // Set before the handler is installed, since the handler dereferences it without a check.
        // Messages that are not warnings are dropped while the capture lives.
        s_sink = &m_warnings;
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                *s_sink << text;
        });
    }
    ~WarningCapture()
    {
        // The old handler returns before the sink is cleared, so no warning can arrive while the
        // sink is null.
        qInstallMessageHandler(m_previous);
        s_sink = nullptr;
    }
    const QStringList &warnings() const { return m_warnings; }

private:
    // A Qt message handler is a plain function pointer and cannot capture `this`, so it finds the
    // list through this static. Only one capture may live at a time: a second would take over the
    // sink and null it on its way out.
    static inline QStringList *s_sink = nullptr;
    QStringList m_warnings;
    QtMessageHandler m_previous;
};

/// The stage a test registers: remembers what it was built from.
class OwnStage final : public QWidget {
public:
    OwnStage(const ToolStageInputs &inputs, QWidget *parent)
        : QWidget(parent), toolId(inputs.tool.id), context(&inputs.context), runner(inputs.runner)
    {
    }
    QString toolId;
    // Kept as addresses, not owned, so a test can check that the stage received the fixture's own
    // objects.
    StageContext *context;
    JobRunner *runner;
};

void flushDeletes()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns an empty string for a missing or hidden label, so one comparison with the expected text
// covers presence, visibility and wording.
QString labelText(const QWidget &root, const QString &objectName)
{
    const auto *label = root.findChild<pv::Label *>(objectName);
    return label && label->isVisibleTo(&root) ? label->text() : QString();
}

class StageContainerTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        for (const Tool &tool : ToolCatalog::builtTools()) {
            if (toolsWithoutRunner.contains(tool.id))
                continue;
            // The vector owns the runners and the fake holds raw pointers to them. Growing the
            // vector moves the unique_ptrs but not the runners, so those pointers stay valid.
            runners.push_back(std::make_unique<JobRunner>(outputPolicy()));
            strips.runners.insert(tool.id, runners.back().get());
        }
    }
    void TearDown() override
    {
        // The container goes first because its stages hold pointers to the runners; the sandbox
        // comes down last, the reverse of `SetUp`.
        container.reset();
        runners.clear();
        TestSandbox::TearDown();
    }

    void registerOwnStages()
    {
        for (const QString &id : registeredIds)
            registry.add(id, [](const ToolStageInputs &inputs, QWidget *parent) { return new OwnStage(inputs, parent); });
    }

    StageContainer &build()
    {
        container = std::make_unique<StageContainer>(shell, stage, strips, services.services(), registry);
        container->resize(1000, 700);
        return *container;
    }

    // Changes the tool in both fakes before either one signals, so a slot run by the first signal
    // cannot read the old tool from the other fake. The container may therefore hear twice of one
    // change. An empty id selects no tool.
    void select(const QString &id)
    {
        shell.selectedId = id;
        strips.toolId = id;
        Q_EMIT shell.selectionChanged();
        Q_EMIT strips.changed();
    }

    // Gives null when the current stage has another type, so a null check doubles as a check of
    // what is shown.
    template <typename T> T *shown() const { return dynamic_cast<T *>(container->currentStage()); }

    FileItem file(const QString &name, FileKind kind) const
    {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path(name)), kind, 1000);
    }

    FakeShellContext shell;
    FakeStageContext stage;
    FakeStripContext strips;
    TestServices services;
    ToolStageRegistry registry;
    std::vector<std::unique_ptr<JobRunner>> runners;
    // Declared last, so it is destroyed before the members it was built from, even if `TearDown`
    // did not run.
    std::unique_ptr<StageContainer> container;
};

// Every available tool, as a table.
std::vector<QString> availableIds()
{
    // GoogleTest calls this while it registers the parameterised cases, before a fixture exists,
    // so it can rely on nothing but the catalogue.
    std::vector<QString> ids;
    for (const Tool &tool : ToolCatalog::all())
        if (tool.isAvailable)
            ids.push_back(tool.id);
    return ids;
}

// `WithParamInterface` adds only the parameter; `TestWithParam` would bring in a second `Test`
// base beside the fixture's own.
class EveryAvailableTool : public StageContainerTest, public ::testing::WithParamInterface<QString> {};

TEST_P(EveryAvailableTool, ShowsItsRegisteredStageOrComingSoon)
{
    registerOwnStages();
    build();
    const QString id = GetParam();
    const Tool tool = *ToolCatalog::tool(id);
    select(id);

    if (registeredIds.contains(id)) {
        const auto *own = shown<OwnStage>();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->toolId, id);
        EXPECT_EQ(own->context, &stage);
        EXPECT_EQ(own->runner, strips.runner(id));
        EXPECT_TRUE(container->showsToolScreen(id));
    } else {
        // No tool is marked unsupported here, so even tools with a requirement must give the plain
        // message and not the sentence about what they need.
        ASSERT_NE(shown<ComingSoonView>(), nullptr) << container->currentStage()->metaObject()->className();
        EXPECT_EQ(labelText(*container->currentStage(), QStringLiteral("comingSoon.message")),
                  QStringLiteral("Coming soon"));
        EXPECT_EQ(labelText(*container->currentStage(), QStringLiteral("comingSoon.name")), tool.name);
        EXPECT_FALSE(container->showsToolScreen(id));
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryAvailableTool, ::testing::ValuesIn(availableIds()),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             std::string name = info.param.toStdString();
                             // GoogleTest names allow letters, digits and underscores, so
                             // "video.gif" becomes "video_gif". Each id must contain a dot, since
                             // the result of `find` is used as an index unchecked, and only the
                             // first dot is replaced.
                             name[name.find('.')] = '_';
                             return name;
                         });

TEST(StageTables, CoverTheFortyAvailableToolsAndOnlyThem)
{
    // An exact count, so it has to change whenever a tool becomes available or stops being so. The
    // two tables name 17 + 6 = 23 of the 40; the parameterised test above expects the coming soon
    // view for each one that is not registered.
    EXPECT_EQ(availableIds().size(), 40u);
    for (const QString &id : registeredIds + toolsWithoutRunner) {
        const std::optional<Tool> tool = ToolCatalog::tool(id);
        ASSERT_TRUE(tool) << id.toStdString();
        EXPECT_TRUE(tool->isAvailable) << id.toStdString();
    }
}

TEST_F(StageContainerTest, HomeShowsWithNoToolEvenWhileFilesAreListed)
{
    shell.fileList = {file(QStringLiteral("a.png"), FileKind::image)};
    // The shell and the stage context each hold a file list, so both are filled to agree.
    stage.fileList = shell.fileList;
    registerOwnStages();
    build();
    EXPECT_NE(shown<HomeView>(), nullptr);
    EXPECT_FALSE(container->showsToolScreen({}));

    select(QStringLiteral("image.compress"));
    ASSERT_NE(shown<OwnStage>(), nullptr);
    select({});
    EXPECT_NE(shown<HomeView>(), nullptr);
}

TEST_F(StageContainerTest, APlannedRowIsComingSoonWhateverItsSupport)
{
    std::optional<Tool> planned;
    for (const Tool &tool : ToolCatalog::all())
        if (!tool.isAvailable && !planned)
            planned = tool;
    ASSERT_TRUE(planned);
    // Marked unsupported as well, to show that being planned wins over an unmet requirement when
    // the message is chosen.
    strips.unsupported = {planned->id};
    build();
    select(planned->id);
    ASSERT_NE(shown<ComingSoonView>(), nullptr);
    EXPECT_EQ(labelText(*container->currentStage(), QStringLiteral("comingSoon.message")), QStringLiteral("Coming soon"));
    EXPECT_FALSE(container->showsToolScreen(planned->id));
}

TEST_F(StageContainerTest, AnUnmetRequirementGivesItsSentenceUntilItIsMet)
{
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("ai.summarize"), QStringLiteral("Needs a local language model.")},
        {QStringLiteral("ai.translate"), QStringLiteral("Needs a translation engine.")},
    };
    build();
    for (const auto &[id, sentence] : cases) {
        // Replaces the set instead of adding to it, so only this case's tool is unmet.
        strips.unsupported = {id};
        select(id);
        ASSERT_NE(shown<ComingSoonView>(), nullptr) << id.toStdString();
        EXPECT_EQ(labelText(*container->currentStage(), QStringLiteral("comingSoon.message")), sentence);
        EXPECT_FALSE(container->showsToolScreen(id));

        // The engine turns up: the same selection now says its screen is still to come.
        strips.unsupported.clear();
        // The selection stays the same and only the strip context signals, so the container has to
        // ask about support again and not just compare tool ids.
        Q_EMIT strips.changed();
        EXPECT_EQ(labelText(*container->currentStage(), QStringLiteral("comingSoon.message")),
                  QStringLiteral("Coming soon"))
            << id.toStdString();
    }
}

TEST_F(StageContainerTest, AnUnmetLanguageModelGoesToTheToolsOwnStageWhichSaysWhy)
{
    // The registry entry is what differs from the test above, where the same unmet tool got the
    // sentence because no stage was registered for it.
    registry.add(QStringLiteral("ai.summarize"),
                 [](const ToolStageInputs &inputs, QWidget *parent) { return new OwnStage(inputs, parent); });
    strips.unsupported = {QStringLiteral("ai.summarize")};
    build();
    select(QStringLiteral("ai.summarize"));
    EXPECT_NE(shown<OwnStage>(), nullptr);
    EXPECT_TRUE(container->showsToolScreen(QStringLiteral("ai.summarize")));

    strips.unsupported.clear();
    Q_EMIT strips.changed();
    EXPECT_NE(shown<OwnStage>(), nullptr);
}

TEST_F(StageContainerTest, LeavingAndReturningBuildsAFreshStageOverTheSameModels)
{
    stage.fileList = {file(QStringLiteral("photo.png"), FileKind::image)};
    registerOwnStages();
    build();
    select(QStringLiteral("image.compress"));
    // Turns null once the stage is deleted, which is how the test later sees that leaving the tool
    // destroyed it.
    QPointer<OwnStage> first = shown<OwnStage>();
    ASSERT_TRUE(first);

    // Telling the container again about the same selection keeps the stage it shows.
    select(QStringLiteral("image.compress"));
    EXPECT_EQ(container->currentStage(), first.data());

    const auto awayAndBack = [&] {
        // The route passes two other stages, the home view and a coming soon view (`ai.summarize`
        // has no stage here) before returning, so each kind of screen is replaced once. The flush
        // then deletes what was left behind.
        for (const QString &id : {QStringLiteral("video.convert"), QStringLiteral("video.trim"), QString(),
                                  QStringLiteral("ai.summarize"), QStringLiteral("image.compress")})
            select(id);
        flushDeletes();
    };
    awayAndBack();
    EXPECT_TRUE(first.isNull());
    const auto *second = shown<OwnStage>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->context, &stage);
    EXPECT_EQ(second->runner, strips.runner(QStringLiteral("image.compress")));

    // Nothing of the stages left behind piles up.
    const qsizetype widgets = container->findChildren<QWidget *>().size();
    // The baseline was counted after one full trip, so widgets made once on first use are already
    // in it and any growth comes from repeated trips.
    for (int round = 0; round < 5; ++round)
        awayAndBack();
    EXPECT_EQ(container->findChildren<QWidget *>().size(), widgets);
}

TEST_F(StageContainerTest, AnUnknownToolShowsComingSoonLogsAndGoesOn)
{
    const QString id = QStringLiteral("video.nonexistent");
    build();
    // Starts after `build()`, so warnings from the container's construction are not counted.
    // `select` emits two signals, yet exactly one warning is expected.
    WarningCapture capture;
    select(id);
    ASSERT_NE(shown<ComingSoonView>(), nullptr);
    EXPECT_FALSE(container->showsToolScreen(id));
    ASSERT_EQ(capture.warnings().size(), 1) << capture.warnings().join(u'\n').toStdString();
    EXPECT_TRUE(capture.warnings().first().contains(id));
    EXPECT_TRUE(capture.warnings().first().contains(QStringLiteral("no tool of the catalogue")))
        << capture.warnings().first().toStdString();
}

TEST_F(StageContainerTest, TheCatalogueCheckPassesOnTheRealTablesAndReportsABogusId)
{
    registerOwnStages();
    {
        // The inner scope ends this capture before the next one starts, as the two would share one
        // static sink.
        WarningCapture capture;
        EXPECT_TRUE(StageContainer::checkCatalogue(registry).isEmpty());
        EXPECT_TRUE(capture.warnings().isEmpty()) << capture.warnings().join(u'\n').toStdString();
    }

    // Differs from the registered "video.compress" only in case, so ids must be compared exactly.
    // The empty factory is never called because the id is never selected.
    registry.add(QStringLiteral("video.Compress"), {});
    WarningCapture capture;
    build(); // runs the check once, and the program goes on
    EXPECT_EQ(StageContainer::checkCatalogue(registry), QStringList{QStringLiteral("video.Compress")});
    // One warning comes from the check inside `build()` and one from the direct call above.
    ASSERT_EQ(capture.warnings().size(), 2);
    EXPECT_TRUE(capture.warnings().first().contains(QStringLiteral("video.Compress")));
    EXPECT_NE(shown<HomeView>(), nullptr);
}

} // namespace
