// The tools' records against the catalogue, and what the shell reads of them.
#include "App/AppModel.h"
#include "App/Records/ToolRecords.h"
#include "App/Settings.h"
#include "App/ToolModels/CompressModel.h"
#include "App/ToolModels/PdfWatermarkModel.h"
#include "App/ToolModels/WatermarkModel.h"
#include "App/Updater.h"
#include "Model/ToolCatalog.h"
#include "Model/ToolIds.h"

#include "Support/TestSandbox.h"

#include <QHash>
#include <QSet>

namespace {

// Checks both directions. Counting by identifier first makes a shared one show up as 2; then every
// record must match an available catalogue row, and every available row must have a record.
// Together this makes the match one to one.
TEST(ToolRecords, EveryAvailableCatalogueRowHasExactlyOneRecordAndNoneMore)
{
    QHash<QString, int> counts;
    for (const ToolRecord &record : ToolRecords::all())
        ++counts[record.id];
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        EXPECT_EQ(it.value(), 1) << "two records share " << it.key().toStdString();
        const std::optional<Tool> tool = ToolCatalog::tool(it.key());
        EXPECT_TRUE(tool.has_value()) << it.key().toStdString() << " is no catalogue row";
        // EXPECT does not stop the test, so the optional must be checked again before it is read.
        if (tool) {
            EXPECT_TRUE(tool->isAvailable) << it.key().toStdString() << " is planned, so it can never run";
        }
    }
    for (const Tool &tool : ToolCatalog::all()) {
        if (tool.isAvailable) {
            EXPECT_TRUE(counts.contains(tool.id)) << tool.id.toStdString() << " can run but has no record";
        }
    }
}

// A record's flags are promises that other parts act on, so each one is tied to the function it
// needs: a result title to a runner, a reset on home or clear to resetEditor, and a drop route
// that takes a logo to setLogo. The model factory and resetRun are required of every record.
TEST(ToolRecords, EachRecordCanDoWhatItPromises)
{
    for (const ToolRecord &record : ToolRecords::all()) {
        const std::string id = record.id.toStdString();
        EXPECT_TRUE(record.makeModel) << id;
        EXPECT_TRUE(record.resetRun) << id << ": a new list must forget its last run";
        // Holds both ways: a start kind without a function fails, and so does a function whose
        // kind is none.
        EXPECT_EQ(record.start != ToolStart::none, bool(record.startWith)) << id << ": no start of the named kind";
        if (record.resultTitle) {
            EXPECT_TRUE(record.runner) << id << ": a result title names a runner to follow";
        }
        if (record.resetsOnHome || record.resetsOnClear) {
            EXPECT_TRUE(record.resetEditor) << id;
        }
        if (record.dropRoute == DropRoute::videoSlotAndLogo || record.dropRoute == DropRoute::pdfsAndLogo) {
            EXPECT_TRUE(record.setLogo) << id;
        }
    }
}

// The shell's fixed rules, now read from the records: one row per fact, checked by value.
TEST(ToolRecords, CarryTheShellsFacts)
{
    // An empty title means the tool has none, which is not the same as an empty string.
    struct Row {
        const char *id;
        std::optional<QString> resultTitle;
        bool showsSizeSaving;
    } rows[] = {
        {"video.compress", QStringLiteral("Compressed"), true},
        {"video.frames", QStringLiteral("Frames extracted"), false},
        {"video.subtitles", std::nullopt, false},
        {"video.watermark", QStringLiteral("Watermarked"), false},
        {"pdf.compress", QStringLiteral("Compressed"), true},
        {"pdf.pages", std::nullopt, false},
        {"ai.upscale", QStringLiteral("Enlarged"), false},
        {"ai.findDuplicates", std::nullopt, false},
        {"ai.summarize", std::nullopt, false},
    };
    for (const Row &row : rows) {
        const ToolRecord *record = ToolRecords::find(QString::fromLatin1(row.id));
        // ASSERT, since the next lines read through the pointer.
        ASSERT_NE(record, nullptr) << row.id;
        EXPECT_EQ(record->resultTitle, row.resultTitle) << row.id;
        EXPECT_EQ(record->showsSizeSaving, row.showsSizeSaving) << row.id;
    }
    // The total covers the records that the table leaves out. It has to be changed by hand
    // whenever a tool gains or loses its result title.
    int titled = 0;
    for (const ToolRecord &record : ToolRecords::all())
        titled += record.resultTitle ? 1 : 0;
    EXPECT_EQ(titled, 31);
    // Identifiers are matched with their case: the capital C alone makes this one unknown.
    EXPECT_EQ(ToolRecords::find(QStringLiteral("video.Compress")), nullptr);
}

// Needed only for path(), which places the settings file and the results folder inside the
// sandbox.
class ToolRecordModels : public TestSandbox {};

// Each record's model is made once, is reachable by its record's identifier and by its type, and the batch
// tools file their results under the policy the application hands down.
TEST_F(ToolRecordModels, EveryModelIsMadeOnceUnderTheApplicationsResultsPolicy)
{
    Settings settings(path(QStringLiteral("settings.ini")));
    AppModelEnvironment environment;
    // A folder chosen by this test, so that a runner which was not handed the application's policy
    // can be told apart.
    environment.outputs = OutputPolicy(path(QStringLiteral("Results")));
    AppModel model(settings, std::make_unique<Updater>(), environment);

    // Holds the addresses seen so far. A model that served two records would already be in the set
    // the second time.
    QSet<QObject *> models;
    for (const ToolRecord &record : ToolRecords::all()) {
        QObject *made = model.toolModel(record.id);
        ASSERT_NE(made, nullptr) << record.id.toStdString();
        EXPECT_FALSE(models.contains(made));
        models.insert(made);
        EXPECT_EQ(model.toolId(made), record.id);
        // The application model is the QObject parent, so it owns the tool models and deletes them
        // with itself.
        EXPECT_EQ(made->parent(), &model);
        // Not every tool has a runner; a null one is skipped, and only the others are held to the
        // policy.
        if (JobRunner *runner = model.runner(record.id)) {
            EXPECT_EQ(runner->outputs(), environment.outputs) << record.id.toStdString();
        }
    }
    // The typed look-up by constant and the untyped one by string must lead to the same object,
    // which also ties the constants to the identifiers in the records.
    EXPECT_EQ(model.toolModel<CompressModel>(ToolIds::videoCompress), model.toolModel(QStringLiteral("video.compress")));
    EXPECT_EQ(model.toolModel<PdfWatermarkModel>(ToolIds::pdfWatermark), model.toolModel(QStringLiteral("pdf.watermark")));
    EXPECT_EQ(model.toolModel<WatermarkModel>(ToolIds::videoWatermark), model.toolModel(QStringLiteral("video.watermark")));
}

// Asking for a model by the wrong identifier or as the wrong class stops the run with a message naming both,
// rather than handing a screen a null or mistyped model.
TEST_F(ToolRecordModels, TypedLookUpStopsOnAnUnknownIdentifierOrAnotherClass)
{
    // In this style the child process runs the test binary afresh up to the death statement. The
    // default only forks, which is unreliable once the process has other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Settings settings(path(QStringLiteral("settings.ini")));
    AppModel model(settings, std::make_unique<Updater>());

    // The expected messages are regular expressions, so a dot stands for any one character. That
    // is how a quotation mark around the identifier is let through, for example by the dot before
    // video.removeSilences below.
    EXPECT_DEATH(model.toolModel<CompressModel>(ToolIds::videoTrim), "video.trim.* is a TrimModel, not a CompressModel");
    EXPECT_DEATH(model.toolModel<CompressModel>(ToolIds::videoRemoveSilences), "no tool model for .video.removeSilences");
    // Both classes derive from WatermarkEditorModel, but neither is the other, so sharing a base
    // must not be enough for the look-up.
    EXPECT_DEATH(model.toolModel<WatermarkModel>(ToolIds::pdfWatermark), "is a PdfWatermarkModel, not a WatermarkModel");
}

} // namespace
