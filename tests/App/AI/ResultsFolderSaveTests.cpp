// The language tools' "Save" goes through the results folder's shared placement: a results folder that cannot
// be saved into is named in the sentence beside the result, nothing is left behind, and a save whose name
// another writer takes at the same moment goes on to the next number instead of writing over it.

#include "App/AI/MeetingNotesModel.h"
#include "App/AI/ReceiptsModel.h"
#include "App/AI/SummarizeModel.h"

#include "AiModelTestSupport.h"
#include "Engine/FileMove.h"
#include "Engine/FileSystemError.h"
#include "Support/FolderListing.h"
#include "Support/FullDiskBatch.h"
#include "Support/FullFileSystem.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"
#include "Tools/Language/TextExport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include <sys/resource.h>

namespace {

const QString kReceipt = QStringLiteral(
    R"({"vendor": "Corner Bakery", "date": "2024-05-02", "currency": "EUR", "subtotal": "40.00", "tax": "2.50",
        "total": "42.50", "category": "Meals"})");

/// A language tool brought to where it can save, and its save.
struct SavePath {
    const char *name;
    QString structuredAnswer; ///< what the model answers a request for a record
    std::function<std::unique_ptr<LanguageRunModel>(LanguageServices, OutputPolicy)> make;
    friend void PrintTo(const SavePath &c, std::ostream *os) { *os << c.name; }
};

bool canSave(LanguageRunModel &tool)
{
    if (auto *text = qobject_cast<TextResultModel *>(&tool))
        return text->isDone();
    return qobject_cast<ReceiptsModel *>(&tool)->isReview();
}

void save(LanguageRunModel &tool)
{
    if (auto *text = qobject_cast<TextResultModel *>(&tool))
        text->save();
    else
        qobject_cast<ReceiptsModel *>(&tool)->save();
}

QUrl savedURL(LanguageRunModel &tool)
{
    if (auto *text = qobject_cast<TextResultModel *>(&tool))
        return text->savedURL();
    return qobject_cast<ReceiptsModel *>(&tool)->savedURL();
}

class SaveIntoResults : public LanguageToolTest, public ::testing::WithParamInterface<SavePath> {
protected:
    void TearDown() override
    {
        removeResultsFolder();
        LanguageToolTest::TearDown();
    }

    static void removeResultsFolder()
    {
        if (QFileInfo(resultsFolder()).isDir())
            QDir(resultsFolder()).removeRecursively();
        else
            QFile::remove(resultsFolder());
    }

    /// The results folder where the application puts it, so that the sentence names it as people see it.
    static QString resultsFolder() { return QDir::home().filePath(QStringLiteral("Downloads/Pellovane")); }

    /// The tool of this row, run over a short text until it can save.
    std::unique_ptr<LanguageRunModel> readyTool(const OutputPolicy &outputs)
    {
        const QString answer = GetParam().structuredAnswer;
        model.setResponder([answer](const ScriptedLanguageModel::Request &request) {
            return request.schema ? answer : QStringLiteral("The gist of it.");
        });
        std::unique_ptr<LanguageRunModel> tool = GetParam().make(language(), outputs);
        const QString pdf = path(QStringLiteral("Report.pdf"));
        PdfFixtures::writeDocument(pdf, PdfFixtures::textPages({QStringLiteral("Corner Bakery, total 42.50 EUR")}));
        const FileItem notes = item(pdf, FileKind::pdf);
        if (auto *text = qobject_cast<TextResultModel *>(tool.get()))
            text->start({notes});
        else
            qobject_cast<ReceiptsModel *>(tool.get())->start({notes});
        EXPECT_TRUE(waitFor([&] { return !tool->isRunning(); }));
        return tool;
    }
};

TEST_P(SaveIntoResults, AFileInPlaceOfTheFolderIsNamedAndNothingIsLeft)
{
    const OutputPolicy outputs(resultsFolder());
    const std::unique_ptr<LanguageRunModel> tool = readyTool(outputs);
    ASSERT_TRUE(canSave(*tool)) << tool->phase().message().toStdString();
    const QString prefix = QStringLiteral("Pellovane couldn't save into Downloads \u203A Pellovane: ");
    const QString day = QDir(resultsFolder()).relativeFilePath(outputs.datedDirectory(QDateTime::currentDateTime()).toLocalFile());

    struct Blocker {
        const char *where;
        QString relative; ///< the file, inside the results folder; empty: the results folder itself
        QString sentence;
    };
    for (const Blocker &blocker :
         {Blocker{"the results folder", QString(), prefix + QStringLiteral("Downloads \u203A Pellovane is a file, not a folder.")},
          Blocker{"the day's folder", day,
                  prefix + QStringLiteral("Downloads \u203A Pellovane \u203A ") + day + QStringLiteral(" is a file, not a folder.")}}) {
        SCOPED_TRACE(blocker.where);
        removeResultsFolder();
        if (!blocker.relative.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(resultsFolder()));
        }
        QFile file(QDir(resultsFolder()).filePath(blocker.relative));
        ASSERT_TRUE(file.open(QIODevice::NewOnly));
        file.write("not a folder");
        file.close();

        save(*tool);
        EXPECT_EQ(tool->saveError(), blocker.sentence);
        EXPECT_TRUE(savedURL(*tool).isEmpty());
        // Nothing staged or half-written stays behind, and the file in the way is untouched.
        if (!blocker.relative.isEmpty()) {
            EXPECT_EQ(everythingIn(resultsFolder()), QStringList{blocker.relative});
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("not a folder"));
    }
}

TEST_P(SaveIntoResults, AFullDiskIsNamedAndNothingIsLeft)
{
    const FullFileSystem disk;
    if (!disk.isReady())
        GTEST_SKIP() << "no file system of our own to fill here: " << disk.error().toStdString();
    const std::unique_ptr<LanguageRunModel> tool = readyTool(OutputPolicy(disk.resultsRoot()));
    ASSERT_TRUE(canSave(*tool)) << tool->phase().message().toStdString();

    save(*tool);
    EXPECT_EQ(tool->saveError().toStdString(), FullDiskBatch::diskFullSentence().toStdString());
    EXPECT_TRUE(savedURL(*tool).isEmpty());
    EXPECT_EQ(everythingIn(disk.resultsRoot()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Tools, SaveIntoResults,
    ::testing::Values(
        SavePath{"summary", QStringLiteral("{}"),
                 [](LanguageServices l, OutputPolicy o) { return std::make_unique<SummarizeModel>(l, o); }},
        SavePath{"meetingNotesAsWord", QStringLiteral("{}"),
                 [](LanguageServices l, OutputPolicy o) {
                     auto notes = std::make_unique<MeetingNotesModel>(l, o);
                     notes->setOptions({MeetingNotesOutput::docx});
                     return notes;
                 }},
        SavePath{"receiptsAsCsv", kReceipt,
                 [](LanguageServices l, OutputPolicy o) {
                     auto receipts = std::make_unique<ReceiptsModel>(l, o);
                     receipts->setOptions({ReceiptsOutput::csv});
                     return receipts;
                 }},
        SavePath{"receiptsAsXlsx", kReceipt,
                 [](LanguageServices l, OutputPolicy o) {
                     auto receipts = std::make_unique<ReceiptsModel>(l, o);
                     receipts->setOptions({ReceiptsOutput::xlsx});
                     return receipts;
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

/// How many more times another writer takes a name just before the move into it.
std::atomic<int> g_namesTakenFirst{0};

int renameAfterAnotherWriter(const char *from, const char *to)
{
    if (g_namesTakenFirst.fetch_sub(1) > 0) {
        QFile other(QFile::decodeName(to));
        if (other.open(QIODevice::NewOnly))
            other.write("another save");
    }
    return FileMove::renameWithoutReplacing(from, to);
}

TEST_F(LanguageToolTest, ASaveWhoseNameIsTakenMeanwhileGoesOnToTheNextNumber)
{
    SummarizeModel summary(language(), OutputPolicy(resultsRoot(), &renameAfterAnotherWriter));
    summary.start({item(writeFile(QStringLiteral("Report.txt"), "Sales grew."), FileKind::document)});
    ASSERT_TRUE(waitFor([&] { return !summary.isRunning(); }));
    ASSERT_TRUE(summary.isDone()) << summary.phase().message().toStdString();

    summary.setResult(QStringLiteral("This save's text."));
    g_namesTakenFirst = 2; // "Report summary.md" and "Report summary 2.md" go to the other writer
    summary.save();
    EXPECT_TRUE(summary.saveError().isEmpty()) << summary.saveError().toStdString();
    EXPECT_EQ(summary.savedURL().fileName(), QStringLiteral("Report summary 3.md"));
    const QDir day(summary.savedURL().adjusted(QUrl::RemoveFilename).toLocalFile());
    for (const QString &name : {QStringLiteral("Report summary.md"), QStringLiteral("Report summary 2.md")}) {
        QFile other(day.filePath(name));
        ASSERT_TRUE(other.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(other.readAll(), QByteArray("another save")) << name.toStdString();
    }
    QFile saved(summary.savedURL().toLocalFile());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("This save's text."));
    g_namesTakenFirst = 0;
}

using TextExportTest = TestSandbox;

TEST_F(TextExportTest, AWriteTheSystemRefusesKeepsItsErrorNumberAndLeavesNoFile)
{
    // A limit on the size of files makes the system refuse the write part-way, as a full disk does, with an
    // error number of its own (EFBIG; the disk's is ENOSPC); lifted before any check.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int code = 0;
    try {
        TextExport::writeBytes(QByteArray(64 * 1024, 'x'), path(QStringLiteral("Notes.txt")));
    } catch (const FileSystemError &error) {
        code = error.code();
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(code, EFBIG);
    EXPECT_TRUE(QDir(root()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

} // namespace
