/*
 * Runs the video, image and PDF watermark editors through one shared set of parameterized tests,
 * then starts real batches with them. The editing tests work only through the common base class:
 * each makes a fresh model, changes its spec, logo or selection, and compares the state and
 * signals with the look listed for that tool. The batch tests follow the files from start() into
 * the model's JobRunner. For PDFs there is a preparing stage in between, where locked files are
 * asked about through a scripted prompt, so the runner's items may be read only once that stage
 * has ended.
 */
#include "App/ToolModels/ImageWatermarkModel.h"
#include "App/ToolModels/PdfWatermarkModel.h"
#include "App/ToolModels/WatermarkModel.h"

#include "Engine/JobRunner.h"
#include "Support/ImageFixtures.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"
#include "Util/PdfUnlockPrompt.h"

#include <QImageReader>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// In milliseconds, so two minutes. It is only an upper bound: qWaitFor returns as soon as its
// condition holds.
constexpr int kBatchTimeout = 120'000;

/// A prompt that answers each question at once from its script (nothing: Cancel) and notes the files asked.
class ScriptedPrompt final : public PdfUnlockPrompt {
public:
    // Answers are used from front to back, one for each question. An empty entry is a Cancel, and
    // so is every question after the list has run out.
    explicit ScriptedPrompt(QList<std::optional<QString>> answers) : m_answers(std::move(answers)) {}

    // The answer is given before this call returns, so a model that uses this prompt must cope
    // with being called back from inside its own request.
    void promptPassword(const QUrl &file, bool, Answer answer) override
    {
        asked.append(file.fileName());
        // The emptiness check has to come first, because takeFirst() on an empty QList is not
        // allowed.
        answer(m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst());
    }
    // Reports the message as dismissed at once, so a wrong password in a script cannot leave a
    // test waiting for a user.
    void announceWrongPassword(const QUrl &, std::function<void()> dismissed) override { dismissed(); }

    QStringList asked;

private:
    QList<std::optional<QString>> m_answers;
};

/// Each model under its tool's name, made fresh.
struct Tool {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits or underscores, as GoogleTest demands.
    const char *name;
    // A factory rather than a model, because the tests change what they get and must not see each
    // other's changes.
    std::function<std::unique_ptr<WatermarkEditorModel>()> make;
    // The text that addText() fills in when the spec has none.
    QString defaultText;
    // The whole spec a new model starts with, which is also what reset() must bring back.
    WatermarkSpec look;
};

// Sets only what differs from a default WatermarkSpec. The logo's fields stay at their defaults,
// so a change to those defaults also changes what the PDF model is expected to start with.
WatermarkSpec pdfLook()
{
    WatermarkSpec look;
    look.textColor = RGBAColor{0.2, 0.2, 0.2, 1.0};
    look.textBold = true;
    look.textPlacement = WatermarkPlacement{0.5, 0.5, 0.07, 0.3};
    return look;
}

// The static list is built on the first call, so its strings and specs do not depend on the order
// in which globals are initialized.
const QList<Tool> &tools()
{
    static const QList<Tool> all{
        {"video", [] { return std::make_unique<WatermarkModel>(); }, "Your text", WatermarkSpec()},
        {"image", [] { return std::make_unique<ImageWatermarkModel>(); }, "Your text", WatermarkSpec()},
        {"pdf", [] { return std::make_unique<PdfWatermarkModel>(); }, "CONFIDENTIAL", pdfLook()},
    };
    return all;
}

// TestSandbox is already the fixture base, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second test base class.
class WatermarkEditing : public TestSandbox, public ::testing::WithParamInterface<Tool> {
protected:
    /// A 400×100 PNG logo.
    QUrl wideLogo() const
    {
        const QString file = path(QStringLiteral("logo.png"));
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        // The 400 by 100 size gives an aspect of exactly 4.0, which a double holds without
        // rounding, so the tests can compare it with EXPECT_EQ.
        EXPECT_TRUE(ImageFixtures::writeImage(ImageFixtures::uprightPicture(QSize(400, 100)), file, "PNG"));
        return QUrl::fromLocalFile(file);
    }
};

TEST_P(WatermarkEditing, StartsWithTheToolsLookAndNothingSelected)
{
    // Reading by name also checks that the properties are declared: property() returns an invalid
    // QVariant for an unknown name, and that equals none of the values listed here.
    const auto model = GetParam().make();
    const QList<std::pair<const char *, QVariant>> starting{
        {"spec", QVariant::fromValue(GetParam().look)},
        {"logoImage", QVariant::fromValue(QImage())},
        {"logoAspect", QVariant(1.0)},
        {"selected", QVariant::fromValue(std::optional<WatermarkTarget>())},
    };
    for (const auto &[name, value] : starting)
        EXPECT_EQ(model->property(name), value) << name;
    // As the runner's QObject parent, the model also deletes it.
    EXPECT_EQ(model->runner()->parent(), model.get());
}

TEST_P(WatermarkEditing, AddTextFillsOnlyAnEmptyTextAndRemoveTextKeepsIt)
{
    // Only a text of length zero counts as empty. Three spaces are kept as they are, so addText()
    // must not trim before it decides.
    const QList<std::pair<QString, QString>> table{
        {QString(), GetParam().defaultText},
        {QStringLiteral("Draft"), QStringLiteral("Draft")},
        {QStringLiteral("   "), QStringLiteral("   ")},
    };
    for (const auto &[before, after] : table) {
        // A new model for each row, so that the text and selection of one row cannot reach the
        // next.
        const auto model = GetParam().make();
        WatermarkSpec spec = model->spec();
        spec.text = before;
        model->setSpec(spec);
        model->addText();
        EXPECT_EQ(model->spec().text, after);
        EXPECT_TRUE(model->spec().textEnabled);
        EXPECT_EQ(model->selected(), WatermarkTarget::text);

        // Comparing whole specs shows that switching the text off and on again loses nothing: the
        // wording, colour and placement all stay in the spec while the layer is off.
        const WatermarkSpec added = model->spec();
        model->removeText();
        EXPECT_FALSE(model->spec().textEnabled);
        EXPECT_EQ(model->selected(), std::nullopt);
        model->addText();
        EXPECT_EQ(model->spec(), added);
    }
}

TEST_P(WatermarkEditing, ALogoSetsItsProportionsAndRemovingItKeepsItsPlace)
{
    const auto model = GetParam().make();
    const QUrl logo = wideLogo();
    model->setLogo(logo);
    EXPECT_EQ(model->logoAspect(), 4.0);
    EXPECT_EQ(model->logoImage().size(), QSize(400, 100));
    EXPECT_EQ(model->spec().logoURL, logo);
    EXPECT_TRUE(model->spec().logoEnabled);
    EXPECT_EQ(model->selected(), WatermarkTarget::logo);

    model->removeLogo();
    EXPECT_TRUE(model->logoImage().isNull());
    EXPECT_EQ(model->spec().logoURL, std::nullopt);
    EXPECT_FALSE(model->spec().logoEnabled);
    EXPECT_EQ(model->logoAspect(), 4.0);
    EXPECT_EQ(model->spec().logoPlacement, GetParam().look.logoPlacement);
    EXPECT_EQ(model->selected(), std::nullopt);

    // setLogo() selects the logo and addText() then moves the selection to the text. removeLogo()
    // may therefore clear the selection only when the logo itself is selected.
    model->setLogo(logo);
    model->addText();
    model->removeLogo(); // the text layer stays selected
    EXPECT_EQ(model->selected(), WatermarkTarget::text);
}

TEST_P(WatermarkEditing, WhatIsNotAPictureChangesNothing)
{
    // Three ways to fail: a file whose content does not match its extension, a file of zero bytes,
    // and a path where nothing was written.
    const QList<QString> notPictures{
        writeFile(QStringLiteral("notes.png"), "just some text, not a picture\n"),
        writeFile(QStringLiteral("empty.png"), QByteArray()),
        path(QStringLiteral("missing.png")),
    };
    for (const QString &file : notPictures) {
        const auto model = GetParam().make();
        // Gives the model a selection that the failed logo must leave alone. It comes before the
        // spies, so its own signals are not counted.
        model->addText();
        // QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds
        // pointers.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        // The braced list has a single element type, so the four signals must share one signature.
        // One that gained a parameter would no longer fit in this loop.
        for (const auto signal : {&WatermarkEditorModel::specChanged, &WatermarkEditorModel::logoImageChanged,
                                  &WatermarkEditorModel::logoAspectChanged, &WatermarkEditorModel::selectedChanged})
            spies.push_back(std::make_unique<QSignalSpy>(model.get(), signal));
        model->setLogo(QUrl::fromLocalFile(file));
        for (const auto &spy : spies)
            EXPECT_EQ(spy->count(), 0) << file.toStdString();
        EXPECT_EQ(model->selected(), WatermarkTarget::text);
        EXPECT_FALSE(model->spec().logoEnabled);
    }
}

TEST_P(WatermarkEditing, ALogoBeyondQtsAllocationLimitIsRefused)
{
    const QString file = path(QStringLiteral("large.png"));
    ASSERT_TRUE(ImageFixtures::writeImage(ImageFixtures::uprightPicture(QSize(1000, 1000)), file, "PNG"));
    // The limit holds for the whole process, so it is saved and put back straight after the one
    // load it is meant for. Left at 1, it would make later tests refuse their pictures too.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1); // megabytes; the picture needs about 4
    const auto model = GetParam().make();
    model->setLogo(QUrl::fromLocalFile(file));
    QImageReader::setAllocationLimit(limit);
    EXPECT_FALSE(model->spec().logoEnabled);
    EXPECT_TRUE(model->logoImage().isNull());

    // The same file now loads, which shows that the limit alone caused the refusal and that a
    // refused logo does not block a later try.
    model->setLogo(QUrl::fromLocalFile(file));
    EXPECT_TRUE(model->spec().logoEnabled);
}

// A chooser receives a callback and calls it with the chosen URL. Not calling it is how a cancel
// is expressed, so pickLogo() must change nothing until the callback runs.
TEST_P(WatermarkEditing, PickLogoAsksTheInstalledChooser)
{
    const auto model = GetParam().make();
    model->pickLogo(); // no chooser: nothing
    EXPECT_FALSE(model->spec().logoEnabled);

    int asked = 0;
    // This lambda refers to the local counter, so it must not be called after the test ends.
    // Installing the next chooser replaces it.
    model->setLogoChooser([&](const std::function<void(const QUrl &)> &) { ++asked; });
    model->pickLogo(); // the user cancelled
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(model->spec().logoEnabled);

    const QUrl logo = wideLogo();
    model->setLogoChooser([logo](const std::function<void(const QUrl &)> &chosen) { chosen(logo); });
    model->pickLogo();
    EXPECT_EQ(model->spec().logoURL, logo);
    EXPECT_EQ(model->logoAspect(), 4.0);
}

// Changes the logo, the text, the selection and one placement value first, so a reset that forgets
// any of them fails. The aspect must return to 1.0 here, although removeLogo() keeps it.
TEST_P(WatermarkEditing, ResetReturnsToANewModel)
{
    const auto model = GetParam().make();
    model->setLogo(wideLogo());
    model->addText();
    WatermarkSpec spec = model->spec();
    spec.textPlacement.opacity = 0.1;
    model->setSpec(spec);
    model->reset();
    EXPECT_EQ(model->spec(), GetParam().look);
    EXPECT_TRUE(model->logoImage().isNull());
    EXPECT_EQ(model->logoAspect(), 1.0);
    EXPECT_EQ(model->selected(), std::nullopt);
}

TEST_P(WatermarkEditing, AnEqualWriteEmitsNothing)
{
    const auto model = GetParam().make();
    // This first selection is a real change, so it is made before the spies exist. Afterwards each
    // of the three calls asks for a state the model already has; removeText() finds the text off
    // and the logo selected, so it must touch neither the spec nor the selection.
    model->setSelected(WatermarkTarget::logo);
    QSignalSpy spec(model.get(), &WatermarkEditorModel::specChanged);
    QSignalSpy selected(model.get(), &WatermarkEditorModel::selectedChanged);
    model->setSpec(GetParam().look);
    model->setSelected(WatermarkTarget::logo);
    model->removeText(); // already off
    EXPECT_EQ(spec.count(), 0);
    EXPECT_EQ(selected.count(), 0);
}

// Uses the tool's name in place of an index, so a failure reads as
// WatermarkModels/WatermarkEditing.AnEqualWriteEmitsNothing/pdf and not as /2.
INSTANTIATE_TEST_SUITE_P(WatermarkModels, WatermarkEditing, ::testing::ValuesIn(tools()),
                         [](const auto &info) { return std::string(info.param.name); });

// Starting batches

class WatermarkBatches : public TestSandbox {
protected:
    // Writes nothing to disk: a name such as "a.jpg" refers to no real file unless the test makes
    // one. Each call takes a new identifier, so tests compare against the very items they passed
    // to start().
    FileItem fileItem(const QString &name, FileKind kind) const
    {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path(name)), kind, 1);
    }

    /// "plain.pdf" and two PDFs that need "first" and "second" as their passwords.
    void makePdfs() const
    {
        // The plain file has to come first, since both locked ones are encrypted from it. An
        // ASSERT that fails here leaves only this helper, not the test that called it.
        ASSERT_TRUE(PdfFixtures::writePdf(path("plain.pdf"), 1));
        ASSERT_TRUE(PdfFixtures::encrypt(path("plain.pdf"), path("locked-1.pdf"), "first", "owner-1"));
        ASSERT_TRUE(PdfFixtures::encrypt(path("plain.pdf"), path("locked-2.pdf"), "second", "owner-2"));
    }

    // A set drops duplicates, so its size equals the number of items only when all job identifiers
    // differ.
    static QSet<QUuid> idsOf(const JobRunner &runner)
    {
        QSet<QUuid> ids;
        for (const JobRunner::Item &item : runner.items())
            ids.insert(item.id);
        return ids;
    }

    // qWaitFor keeps the event loop running, which the runner needs to deliver its progress and
    // its end; a plain sleep would block both.
    static void waitForBatch(const JobRunner &runner)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.isRunning(); }, kBatchTimeout));
    }
};

TEST_F(WatermarkBatches, TheImageModelStartsOneJobPerFileAndIgnoresAStartDuringItsBatch)
{
    ImageWatermarkModel model;
    const QList<FileItem> files{fileItem("a.jpg", FileKind::image), fileItem("b.jpg", FileKind::image),
                                fileItem("c.jpg", FileKind::image)};
    model.start(files);
    ASSERT_EQ(model.runner()->items().size(), 3);
    EXPECT_EQ(idsOf(*model.runner()).size(), 3);
    // The event loop has not run since start(), so the items are still in the order of the input
    // and none has left the pending state.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(model.runner()->items().at(i).source, files.at(i));
        EXPECT_TRUE(model.runner()->items().at(i).state.isPending());
    }
    const QSet<QUuid> first = idsOf(*model.runner());
    // The same identifiers as before show that the second start neither replaced nor added to the
    // items of the running batch.
    model.start(files);
    EXPECT_EQ(idsOf(*model.runner()), first);
    // The jobs' results do not matter here. Cancelling shortens the batch, and the wait lets it
    // end before the model is destroyed.
    model.cancel();
    waitForBatch(*model.runner());

    // An empty list still counts as a batch for this model: there are no items, but a start time
    // is set. The PDF model differs and sets none when it has no job.
    ImageWatermarkModel empty;
    empty.start({});
    EXPECT_TRUE(empty.runner()->items().isEmpty());
    EXPECT_TRUE(empty.runner()->batchStartedAt().has_value());
}

// Unlike the other two models, this one takes a single file and not a list, so there is one item
// and its source is that file.
TEST_F(WatermarkBatches, TheVideoModelStartsOneJobForItsVideo)
{
    WatermarkModel model;
    const FileItem video = fileItem("clip.mp4", FileKind::video);
    model.start(video);
    ASSERT_EQ(model.runner()->items().size(), 1);
    EXPECT_EQ(model.runner()->items().first().source, video);
    model.cancel();
    waitForBatch(*model.runner());
}

TEST_F(WatermarkBatches, ThePdfModelAsksForLockedFilesInOrderAndLeavesOutTheCancelledOnes)
{
    makePdfs();
    struct Case {
        const char *name;
        QList<std::optional<QString>> answers;
        QStringList doneSources;
    };
    // In the first row locked-1 gets a Cancel and locked-2 gets "second", which leaves locked-2
    // and plain. In both rows notes.txt is dropped without a question because of its kind, and
    // plain.pdf is never asked about.
    const QList<Case> table{
        {"first cancelled", {std::nullopt, QStringLiteral("second")}, {"locked-2.pdf", "plain.pdf"}},
        {"both unlocked", {QStringLiteral("first"), QStringLiteral("second")},
         {"locked-1.pdf", "locked-2.pdf", "plain.pdf"}},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.name);
        PdfWatermarkModel model;
        // The model gets a plain pointer to this local object, so the test keeps ownership, and
        // the prompt must live until preparing has ended.
        ScriptedPrompt prompt(c.answers);
        model.setUnlockPrompt(&prompt);
        model.addText();
        model.start({fileItem("locked-1.pdf", FileKind::pdf), fileItem("notes.txt", FileKind::document),
                     fileItem("locked-2.pdf", FileKind::pdf), fileItem("plain.pdf", FileKind::pdf)});
        // start() returns while the files are still being looked at, even though the prompt
        // answers at once. Reading the runner's items at this point would be too early.
        EXPECT_TRUE(model.isPreparing());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isPreparing(); }, kBatchTimeout));
        EXPECT_EQ(prompt.asked, (QStringList{"locked-1.pdf", "locked-2.pdf"}));
        waitForBatch(*model.runner());

        // A job given the right password finishes; without one it could not read its file.
        QStringList done;
        for (const JobRunner::Item &item : model.runner()->items()) {
            EXPECT_TRUE(item.state.isDone()) << item.source.displayName().toStdString() << ": "
                                             << item.state.message().toStdString();
            done << item.source.displayName();
        }
        EXPECT_EQ(done, c.doneSources);
        EXPECT_EQ(idsOf(*model.runner()).size(), c.doneSources.size());
        // Each output is opened with the password of the file it came from, found by the start of
        // its name: one that begins with "locked-2" needs "second". A watermarked copy thus has to
        // open with its source's password.
        for (const FileResult &result : model.runner()->results())
            EXPECT_TRUE(PdfFixtures::qpdfCheck(result.outputURL.toLocalFile(),
                                               result.outputURL.fileName().startsWith("locked-1") ? "first"
                                               : result.outputURL.fileName().startsWith("locked-2") ? "second"
                                                                                                    : QString()));
    }
}

// Whether all files were cancelled, could not be asked about, were of another kind or were never
// given, the outcome must be the same: preparing ends and the runner is left untouched.
TEST_F(WatermarkBatches, ThePdfModelStartsNoBatchWithoutAJob)
{
    makePdfs();
    struct Case {
        const char *name;
        QList<FileItem> files;
        bool withPrompt;
    };
    const QList<Case> table{
        {"every prompt cancelled", {fileItem("locked-1.pdf", FileKind::pdf), fileItem("locked-2.pdf", FileKind::pdf)},
         true},
        {"no prompt installed", {fileItem("locked-1.pdf", FileKind::pdf)}, false},
        {"no PDF", {fileItem("photo.jpg", FileKind::image)}, true},
        {"no file", {}, true},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.name);
        PdfWatermarkModel model;
        // With an empty script every question is answered with Cancel.
        ScriptedPrompt prompt({});
        if (c.withPrompt)
            model.setUnlockPrompt(&prompt);
        // Counts calls that reach the runner at all, so even handing it an empty list would show
        // up here.
        QSignalSpy batches(model.runner(), &JobRunner::itemsChanged);
        model.start(c.files);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isPreparing(); }, kBatchTimeout));
        EXPECT_EQ(batches.count(), 0);
        EXPECT_FALSE(model.runner()->batchStartedAt().has_value());
    }
}

TEST_F(WatermarkBatches, APdfStartWhilePreparingIsIgnored)
{
    makePdfs();
    PdfWatermarkModel model;
    ScriptedPrompt prompt({QStringLiteral("first")});
    model.setUnlockPrompt(&prompt);
    model.addText();
    // No event loop runs between the two starts, so the first is still preparing when the second
    // arrives. The second is dropped and not queued: only locked-1 ends up in the runner.
    model.start({fileItem("locked-1.pdf", FileKind::pdf)});
    model.start({fileItem("plain.pdf", FileKind::pdf)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isPreparing(); }, kBatchTimeout));
    ASSERT_EQ(model.runner()->items().size(), 1);
    EXPECT_EQ(model.runner()->items().first().source.displayName(), "locked-1.pdf");
    EXPECT_EQ(prompt.asked, QStringList{"locked-1.pdf"});
    waitForBatch(*model.runner());
}

} // namespace
