/*
 * Checks adding and removing PDF passwords on small fixture PDFs and lets qpdf and pdfinfo judge
 * the results from outside. A success test builds its source with plain() or the shared bad
 * inputs, then goes through runJob(), which checks the job's output name, size and progress before
 * handing back the output path. The failure test calls PdfPasswordProcessor directly, compares the
 * user message of the error thrown, and checks that the refused inputs leave no output. Both
 * external programs have to be available on the machine running the tests.
 */
#include "Tools/PDF/Password/PdfPasswordJob.h"
#include "Tools/PDF/Password/PdfPasswordProcessor.h"

#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"
#include "PdfToolTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using PdfFixtures::Bookmark;
using PdfToolTestSupport::toolErrorOf;

// Uses run() instead of runOrFail() because a non-zero status is an expected answer here: the
// tests read qpdf's exit code as the result of a yes-or-no question.
int exitCodeOf(const QStringList &qpdfArguments)
{
    return ExternalTools::run(QStringLiteral("qpdf"), qpdfArguments).exitCode;
}

// qpdf's view of the outline: "title→page(x,y)[children]" per entry, page counted from 1, "-" for none.
QStringList outlineOf(const QJsonArray &entries)
{
    QStringList lines;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        // An explicit XYZ destination is an array of page, type, left, top and zoom, so the
        // coordinates sit at indexes 2 and 3.
        const QJsonArray dest = entry.value(QStringLiteral("dest")).toArray();
        // A bookmark that leads nowhere has null here instead of a number, so the type decides
        // between the coordinates and the dash.
        const QJsonValue page = entry.value(QStringLiteral("destpageposfrom1"));
        QString line = entry.value(QStringLiteral("title")).toString() + QStringLiteral("→");
        line += page.isDouble() ? QStringLiteral("%1(%2,%3)")
                                      .arg(page.toInt())
                                      .arg(dest.at(2).toDouble())
                                      .arg(dest.at(3).toDouble())
                                : QStringLiteral("-");
        // Recursion handles any nesting depth. An entry without kids yields an empty array, which
        // gives an empty list and ends the descent without adding brackets.
        const QStringList children = outlineOf(entry.value(QStringLiteral("kids")).toArray());
        if (!children.isEmpty())
            line += QLatin1Char('[') + children.join(QStringLiteral(", ")) + QLatin1Char(']');
        lines.append(line);
    }
    return lines;
}

// Asks qpdf for the outline part of its JSON only and hands the top-level array to the recursive
// overload. A qpdf failure is reported by runOrFail() and not mistaken for a document without
// bookmarks.
QStringList outlineOf(const QString &path)
{
    const ExternalTools::Result result = ExternalTools::runOrFail(
        QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), path});
    return outlineOf(QJsonDocument::fromJson(result.standardOutput).object().value(QStringLiteral("outlines")).toArray());
}

// Pins the texts the modes convert to and from, the default mode and the output names, without
// touching the disk: the source path need not exist, since only its name matters.
TEST(PdfPasswordOptionsTest, ModesAndOutputNames)
{
    EXPECT_EQ(PdfPasswordModes::allCases(), (QList<PdfPasswordMode>{PdfPasswordMode::add, PdfPasswordMode::remove}));
    EXPECT_EQ(PdfPasswordModes::toString(PdfPasswordMode::add), QStringLiteral("add"));
    EXPECT_EQ(PdfPasswordModes::fromString(QStringLiteral("remove")), PdfPasswordMode::remove);
    // Parsing is case-sensitive, so a capitalised spelling gives no value and does not fall back
    // to a default mode.
    EXPECT_FALSE(PdfPasswordModes::fromString(QStringLiteral("Remove")).has_value());
    EXPECT_EQ(PdfPasswordOptions().mode, PdfPasswordMode::add);
    // The extra dot shows that only the last extension is dropped: "Report.final.pdf" keeps
    // "Report.final" as its base before the suffix is added.
    const FileItem source = PdfToolTestSupport::pdfItem(QStringLiteral("/docs/Report.final.pdf"));
    EXPECT_EQ(PdfPasswordJob::outputName(source, PdfPasswordMode::add), QStringLiteral("Report.final protected.pdf"));
    EXPECT_EQ(PdfPasswordJob::outputName(source, PdfPasswordMode::remove), QStringLiteral("Report.final unlocked.pdf"));
}

class PdfPasswordTest : public TestSandbox {
protected:
    // Writes a four-page PDF with a nested outline and a title, so that tests can see whether
    // text, bookmarks and metadata survive a job. Every call writes the same Report.pdf again, so
    // a caller must not rely on changes made to an earlier copy.
    QString plain()
    {
        const QString file = path(QStringLiteral("Report.pdf"));
        PdfFixtures::Document document = PdfFixtures::textPages(
            {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"), QStringLiteral("Four")});
        // Page indexes count from 0 here, and -1 makes a heading that points at no page. "Third"
        // with index 2 therefore shows up as page 3 in outlineOf().
        document.outline = {Bookmark(QStringLiteral("Intro"), 0),
                            Bookmark(QStringLiteral("Chapter"), -1,
                                     {Bookmark(QStringLiteral("Third"), 2), Bookmark(QStringLiteral("Fourth"), 3)})};
        document.title = QStringLiteral("Quarterly");
        EXPECT_TRUE(PdfFixtures::writeDocument(file, document));
        return file;
    }

    // Runs a password job on `source` into a staging folder of its own and returns the output's path.
    QString runJob(const QString &source, PdfPasswordMode mode, const std::optional<QString> &newPassword,
                   const std::optional<QString> &unlockPassword)
    {
        // The counter gives each run its own folder, staging-1, staging-2 and so on. Two runs on
        // the same source in the same mode would otherwise write to the same file name.
        const QString staging = path(QStringLiteral("staging-%1").arg(++m_runs));
        EXPECT_TRUE(QDir().mkpath(staging));
        const PdfPasswordJob job(PdfToolTestSupport::pdfItem(source), mode, newPassword, unlockPassword);
        EXPECT_EQ(job.jobClass(), JobClass::light);
        const auto run = PdfToolTestSupport::runRecordingProgress(job, staging);
        // Exactly two reports are expected, 0.1 and then 1.0. A change to the steps at which the
        // job reports progress has to be matched here.
        EXPECT_EQ(run.fractions, (QList<double>{0.1, 1.0}));
        // The size the job reports must be that of the finished file on disk, not that of the
        // source.
        EXPECT_EQ(run.output.byteSize, QFileInfo(run.output.url.toLocalFile()).size());
        EXPECT_EQ(QFileInfo(run.output.url.toLocalFile()).fileName(), PdfPasswordJob::outputName(job.source(), mode));
        return run.output.url.toLocalFile();
    }

private:
    int m_runs = 0;
};

TEST_F(PdfPasswordTest, AddProtectsWithAes256AndThePasswordAsTyped)
{
    // The outer spaces are deliberate: if the password were trimmed on its way to the PDF, the
    // checks with the typed text would fail and the one with "word" would succeed.
    const QString typed = QStringLiteral(" word ");
    const QString output = runJob(plain(), PdfPasswordMode::add, typed, std::nullopt);

    // With --requires-password, exit code 0 means that the file cannot be opened without a
    // password, so success is the wanted answer here.
    EXPECT_EQ(exitCodeOf({QStringLiteral("--requires-password"), output}), 0);
    const QString encryption = QString::fromUtf8(
        ExternalTools::runOrFail(QStringLiteral("qpdf"),
                                 {QStringLiteral("--password=") + typed, QStringLiteral("--show-encryption"), output})
            .standardOutput);
    // Revision 6 together with AESv3 is how qpdf describes AES-256 encryption. The whole report is
    // printed on failure, since the wording is matched as plain text.
    EXPECT_TRUE(encryption.contains(QStringLiteral("R = 6"))) << encryption.toStdString();
    EXPECT_TRUE(encryption.contains(QStringLiteral("stream encryption method: AESv3"))) << encryption.toStdString();
    // No permission is withheld.
    EXPECT_FALSE(encryption.contains(QStringLiteral(": not allowed"))) << encryption.toStdString();
    EXPECT_TRUE(PdfFixtures::qpdfCheck(output, typed));
    // Only the password with its outer spaces opens it, as the user and as the owner password.
    EXPECT_NE(exitCodeOf({QStringLiteral("--password=word"), QStringLiteral("--check"), output}), 0);
    // The list counts from 0, so index 2 is the third page. value() gives an empty string if pages
    // are lacking, which fails the comparison without reading past the end.
    EXPECT_EQ(PdfFixtures::pageTexts(output, typed).value(2), QStringLiteral("Three"));
    // pdfinfo is a second opinion independent of qpdf: it must fail without a password and succeed
    // when the typed text is given as the owner password.
    EXPECT_FALSE(ExternalTools::run(QStringLiteral("pdfinfo"), {output}).ok());
    EXPECT_TRUE(ExternalTools::run(QStringLiteral("pdfinfo"), {QStringLiteral("-opw"), typed, output}).ok());
}

TEST_F(PdfPasswordTest, AddOnAProtectedSourceReplacesItsPassword)
{
    // The locked fixture is opened with its old password and saved with a new one. Both halves
    // matter: the new password must open the output, and the old one must no longer do so.
    const auto bad = PdfToolTestSupport::makeBadInputs(root());
    const QString output =
        runJob(bad.locked, PdfPasswordMode::add, QStringLiteral("fresh"), PdfToolTestSupport::lockedPassword);
    EXPECT_TRUE(PdfFixtures::qpdfCheck(output, QStringLiteral("fresh")));
    EXPECT_NE(exitCodeOf({QStringLiteral("--password=") + PdfToolTestSupport::lockedPassword, QStringLiteral("--check"),
                          output}),
              0);
}

TEST_F(PdfPasswordTest, RemoveWritesAnOpenCopyWhoseOutlineStillPointsAtItsPages)
{
    const QString source = path(QStringLiteral("Locked Report.pdf"));
    ASSERT_TRUE(PdfFixtures::encrypt(plain(), source, QStringLiteral("pw"), QStringLiteral("owner")));
    // A new password is passed although the mode is remove. The checks below prove that it has no
    // effect, since the output opens with no password at all.
    const QString output = runJob(source, PdfPasswordMode::remove, QStringLiteral("ignored"), QStringLiteral("pw"));

    EXPECT_EQ(QFileInfo(output).fileName(), QStringLiteral("Locked Report unlocked.pdf"));
    EXPECT_TRUE(PdfFixtures::qpdfCheck(output));
    // For --is-encrypted, exit code 2 means "not encrypted", so the test asks for that exact
    // value; 0 would mean the file is still encrypted.
    EXPECT_EQ(exitCodeOf({QStringLiteral("--is-encrypted"), output}), 2);
    EXPECT_EQ(PdfFixtures::pageTexts(output),
              (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"), QStringLiteral("Four")}));
    // Bookmark index 0 becomes page 1, and indexes 2 and 3 become pages 3 and 4. "Chapter" has no
    // page of its own, hence the dash before its children.
    EXPECT_EQ(outlineOf(output), (QStringList{QStringLiteral("Intro→1(0,100)"),
                                              QStringLiteral("Chapter→-[Third→3(0,100), Fourth→4(0,100)]")}));
    const QString info = QString::fromUtf8(ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {output}).standardOutput);
    EXPECT_TRUE(info.contains(QStringLiteral("Quarterly"))) << info.toStdString();

    // A PDF without a password gives a plain copy too.
    const QString copy = runJob(plain(), PdfPasswordMode::remove, std::nullopt, std::nullopt);
    EXPECT_EQ(exitCodeOf({QStringLiteral("--is-encrypted"), copy}), 2);
    EXPECT_EQ(PdfFixtures::qpdfPageCount(copy), 4);
}

// Runs the processor over inputs it must refuse and compares the whole user message, so a changed
// wording has to be changed here too.
TEST_F(PdfPasswordTest, FailuresNameWhatWentWrong)
{
    const auto bad = PdfToolTestSupport::makeBadInputs(root());
    const QString unreadable = QStringLiteral("Pellovane couldn't read this PDF.");
    const QString locked =
        QStringLiteral("This PDF is password-protected. Open it with its current password, then try again.");
    const QString enter = QStringLiteral("Enter a password to protect the PDF.");
    // One row of the table; the name appears only in the failure output, to tell which row went
    // wrong.
    struct Case {
        const char *name;
        QString source;
        PdfPasswordMode mode;
        std::optional<QString> newPassword;
        std::optional<QString> unlockPassword;
        QString message;
    };
    const QString good = plain();
    // Rows on the good file isolate the checks on the new password. A password of nothing but
    // spaces, tabs and line breaks counts as none, although outer spaces around other text are
    // kept, as the AES test shows.
    const QList<Case> cases{
        {"lockedAddWithoutPassword", bad.locked, PdfPasswordMode::add, QStringLiteral("x"), std::nullopt, locked},
        {"lockedRemoveWrongPassword", bad.locked, PdfPasswordMode::remove, std::nullopt, QStringLiteral("no"), locked},
        {"notAPdf", bad.notPdf, PdfPasswordMode::add, QStringLiteral("x"), std::nullopt, unreadable},
        {"truncated", bad.truncated, PdfPasswordMode::remove, std::nullopt, std::nullopt, unreadable},
        {"missing", path(QStringLiteral("gone.pdf")), PdfPasswordMode::remove, std::nullopt, std::nullopt, unreadable},
        {"removeWithoutPages", bad.noPages, PdfPasswordMode::remove, std::nullopt, std::nullopt,
         QStringLiteral("This PDF has no pages.")},
        {"spacesOnly", good, PdfPasswordMode::add, QStringLiteral(" \t\n "), std::nullopt, enter},
        {"noNewPassword", good, PdfPasswordMode::add, std::nullopt, std::nullopt, enter},
    };
    for (const Case &c : cases) {
        // All rows share one output path. A file left behind by one row would also fail the
        // existence check of the rows after it.
        const QString output = path(QStringLiteral("out.pdf"));
        EXPECT_EQ(toolErrorOf([&] {
                      PdfPasswordProcessor::process(QUrl::fromLocalFile(c.source), QUrl::fromLocalFile(output), c.mode,
                                                    c.newPassword, c.unlockPassword);
                  }),
                  c.message)
            << c.name;
        EXPECT_FALSE(QFile::exists(output)) << c.name;
    }
    // Source and password are valid here, but the folder "missing" is never created, so only the
    // writing can fail. That separates this message from the one about reading.
    EXPECT_EQ(toolErrorOf([&] {
                  PdfPasswordProcessor::process(QUrl::fromLocalFile(good),
                                                QUrl::fromLocalFile(path(QStringLiteral("missing/out.pdf"))),
                                                PdfPasswordMode::add, QStringLiteral("x"), std::nullopt);
              }),
              QStringLiteral("Pellovane couldn't write the PDF."));
}

} // namespace
