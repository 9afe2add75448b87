/*
 * Runs the same checks against several PDF models that share a pattern but are driven here through
 * an adapter. A table holds one factory for each model, the fixture builds a fresh one for every
 * test, and the tests see only the abstract interface. A start first checks the files for locks,
 * which takes turns of the event loop, and only then hands its items to the runner. The tests
 * therefore connect a BatchWatch before starting and read its snapshot after waiting.
 */
#include "App/ToolModels/ImagesPdfModel.h"
#include "App/ToolModels/PageNumbersModel.h"
#include "App/ToolModels/PdfCompressModel.h"
#include "App/ToolModels/PdfOCRModel.h"
#include "App/ToolModels/PdfPasswordModel.h"

#include "PdfModelTestSupport.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace PdfModelTestSupport;

namespace {

/// One PDF job model behind the pattern every one of them follows.
class ModelUnderTest {
public:
    virtual ~ModelUnderTest() = default;
    virtual JobRunner &runner() = 0;
    virtual void start(const QList<FileItem> &files) = 0;
    virtual bool isPreparing() const = 0;
    virtual void setUnlockPrompt(PdfUnlockPrompt *prompt) = 0;
    /// Whether the options are the documented starting values.
    virtual bool hasStartingOptions() const = 0;
    /// Writes the current options again, then a different value; returns the optionsChanged count of each.
    virtual std::pair<int, int> writeOptions() = 0;
};

// Forwards to a concrete model and keeps two option values: the expected starting one and another.
// The two must differ under ==, or the second write in writeOptions() would change nothing and its
// count would be 0.
template <class Model, class Options>
class Adapter final : public ModelUnderTest {
public:
    Adapter(Options starting, Options other) : m_starting(starting), m_other(other) {}

    JobRunner &runner() override { return *m_model.runner(); }
    void start(const QList<FileItem> &files) override
    {
        // The branch that does not apply is discarded at compile time. With a plain if, both calls
        // would have to compile for each model, and the password model is the one started with an
        // extra argument.
        if constexpr (std::is_same_v<Model, PdfPasswordModel>)
            m_model.start(files, QStringLiteral("new password"));
        else
            m_model.start(files);
    }
    bool isPreparing() const override { return m_model.isPreparing(); }
    void setUnlockPrompt(PdfUnlockPrompt *prompt) override { m_model.setUnlockPrompt(prompt); }
    bool hasStartingOptions() const override { return m_model.options() == m_starting; }
    std::pair<int, int> writeOptions() override
    {
        QSignalSpy spy(&m_model, &Model::optionsChanged);
        m_model.setOptions(m_model.options());
        // The count after the equal write is taken now and subtracted below, so a total of 1 with
        // 0 here becomes {0, 1}.
        const int equal = int(spy.count());
        m_model.setOptions(m_other);
        return {equal, int(spy.count()) - equal};
    }

private:
    Model m_model;
    Options m_starting;
    Options m_other;
};

struct ModelCase {
    const char *name;
    // A factory instead of a finished model keeps the case copyable, as a test parameter must be,
    // and gives each test its own untouched model.
    std::function<std::unique_ptr<ModelUnderTest>()> make;
};

const QList<ModelCase> &modelCases()
{
    static const QList<ModelCase> cases = {
        {"PdfCompress",
         [] {
             return std::make_unique<Adapter<PdfCompressModel, PdfCompressOptions>>(
                 PdfCompressOptions{PdfCompressLevel::medium}, PdfCompressOptions{PdfCompressLevel::low});
         }},
        {"PdfOCR",
         [] {
             return std::make_unique<Adapter<PdfOCRModel, PdfOCROptions>>(PdfOCROptions{std::nullopt},
                                                                          PdfOCROptions{QStringLiteral("de-DE")});
         }},
        {"PageNumbers",
         [] {
             // The two values differ only in the last field, 1 against 5, so this case also needs
             // that field to take part in the comparison.
             return std::make_unique<Adapter<PageNumbersModel, PageNumberOptions>>(
                 PageNumberOptions{PageNumberPosition::bottomCenter, PageNumberFormat::plain, PageNumberSize::medium, 1},
                 PageNumberOptions{PageNumberPosition::bottomCenter, PageNumberFormat::plain, PageNumberSize::medium, 5});
         }},
        {"ImagesPdf",
         [] {
             return std::make_unique<Adapter<ImagesPdfModel, ImagesPdfOptions>>(
                 ImagesPdfOptions{PdfPageSize::fitImage, PageImageFormat::png, PageImageResolution::medium},
                 ImagesPdfOptions{PdfPageSize::a4, PageImageFormat::png, PageImageResolution::medium});
         }},
        {"PdfPassword",
         [] {
             return std::make_unique<Adapter<PdfPasswordModel, PdfPasswordOptions>>(
                 PdfPasswordOptions{PdfPasswordMode::add}, PdfPasswordOptions{PdfPasswordMode::remove});
         }},
    };
    return cases;
}

class PdfJobModelTest : public TestSandbox, public ::testing::WithParamInterface<ModelCase> {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        model = GetParam().make();
        model->setUnlockPrompt(&prompt);
        for (int index = 1; index <= 3; ++index) {
            const QString file = path(QStringLiteral("doc%1.pdf").arg(index));
            ASSERT_TRUE(PdfFixtures::writePdf(file, 1));
            pdfs << item(file);
        }
    }

    // Waits for the lock check only; the batch may still be running, or already be over, when this
    // returns.
    bool waitUntilPrepared() const
    {
        return QTest::qWaitFor([this] { return !model->isPreparing(); });
    }

    // Declared before the model so that it is destroyed after it, because the model was given a
    // plain pointer. It has no scripted answers, so a locked file would be cancelled.
    ScriptedPrompt prompt;
    std::unique_ptr<ModelUnderTest> model;
    QList<FileItem> pdfs;
};

TEST_P(PdfJobModelTest, StartsWithItsDocumentedValues)
{
    EXPECT_TRUE(model->hasStartingOptions());
    EXPECT_TRUE(model->runner().items().isEmpty());
    EXPECT_FALSE(model->runner().isRunning());
    EXPECT_FALSE(model->isPreparing());
}

TEST_P(PdfJobModelTest, AnEqualWriteEmitsNothingAndADifferentOneEmitsOnce)
{
    EXPECT_EQ(model->writeOptions(), std::make_pair(0, 1));
}

TEST_P(PdfJobModelTest, ThreeFilesMakeThreePendingItemsWithDistinctIds)
{
    BatchWatch watch(model->runner());
    model->start(pdfs);
    // Even files without a lock are checked asynchronously, so the model is still preparing when
    // start() returns.
    EXPECT_TRUE(model->isPreparing());
    ASSERT_TRUE(waitUntilPrepared());
    ASSERT_TRUE(watch.firstBatch);
    // The snapshot is read rather than the runner's own items, which may have left the pending
    // state by the time the wait is over.
    const QList<JobRunner::Item> &items = *watch.firstBatch;
    ASSERT_EQ(items.size(), 3);
    QSet<QUuid> ids;
    for (qsizetype index = 0; index < items.size(); ++index) {
        EXPECT_EQ(items.at(index).source, pdfs.at(index));
        EXPECT_TRUE(items.at(index).state.isPending());
        ids << items.at(index).id;
    }
    EXPECT_EQ(ids.size(), 3);
    EXPECT_TRUE(prompt.askedFiles.isEmpty()) << "nothing here is locked";
}

TEST_P(PdfJobModelTest, AnEmptyListStartsNoBatch)
{
    BatchWatch watch(model->runner());
    QSignalSpy itemsChanged(&model->runner(), &JobRunner::itemsChanged);
    model->start({});
    ASSERT_TRUE(waitUntilPrepared());
    // One more turn of the event loop lets a queued signal arrive before the counts are compared
    // with zero.
    QCoreApplication::processEvents();
    EXPECT_EQ(watch.batches, 0);
    EXPECT_EQ(itemsChanged.count(), 0);
}

TEST_P(PdfJobModelTest, AStartWhilePreparingOrRunningIsIgnored)
{
    // The callback tries another start from inside the signal that reports the running batch,
    // which covers the "running" half of the rule. The three starts pass 1, 3 and 2 files, so the
    // batch size shows which of them won.
    BatchWatch watch(model->runner(), [this] { model->start(pdfs.mid(0, 1)); });
    model->start(pdfs);
    model->start(pdfs.mid(0, 2)); // still checking the first three for locks
    ASSERT_TRUE(waitUntilPrepared());
    ASSERT_TRUE(waitUntilFinished(model->runner()));
    EXPECT_EQ(watch.batches, 1);
    ASSERT_TRUE(watch.firstBatch);
    EXPECT_EQ(watch.firstBatch->size(), 3);
    // Checked after the end as well, so that items added by a refused start later in the batch
    // would show.
    EXPECT_EQ(model->runner().items().size(), 3);
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores, and it must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Models, PdfJobModelTest, ::testing::ValuesIn(modelCases()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
