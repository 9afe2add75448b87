/*
 * Helpers that the PDF tool tests share: they turn a thrown error into comparable text, wrap a
 * path as a file item, run a job while recording its progress, and build the broken or locked PDFs
 * that tools must refuse.
 */
#include "PdfToolTestSupport.h"

#include "Engine/ToolError.h"
#include "Support/PdfFixtures.h"
#include "Support/ProgressLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace PdfToolTestSupport {

// The outcomes other than a ToolError come back as bracketed text, so a test's string comparison
// fails with a readable reason and the exception does not end the test.
QString toolErrorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ToolError &error) {
        return error.userMessage();
    } catch (const std::exception &error) {
        return QStringLiteral("(other error: %1)").arg(QString::fromUtf8(error.what()));
    }
    return QStringLiteral("(no ToolError)");
}

// The size is read from disk at the time of the call, so the file should be written first; a path
// without a file gives size 0.
FileItem pdfItem(const QString &path)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::pdf, QFileInfo(path).size());
}

RecordedRun runRecordingProgress(const Job &job, const QString &stagingFolder)
{
    ProgressLog log;
    const JobOutput output = job.run(QUrl::fromLocalFile(stagingFolder), log.sink(), CancelToken::none());
    return RecordedRun{output, log.values};
}

BadInputs makeBadInputs(const QString &folder)
{
    const QDir dir(folder);
    BadInputs inputs;
    inputs.notPdf = dir.filePath(QStringLiteral("notes.pdf"));
    QFile text(inputs.notPdf);
    EXPECT_TRUE(text.open(QIODevice::WriteOnly) && text.write("this is not a PDF at all") > 0);
    // Closing flushes the text to disk before a tool opens the file by its path.
    text.close();

    const QString whole = dir.filePath(QStringLiteral("whole.pdf"));
    EXPECT_TRUE(PdfFixtures::writeDocument(
        whole, PdfFixtures::textPages({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")})));
    QFile source(whole);
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    inputs.truncated = dir.filePath(QStringLiteral("truncated.pdf"));
    QFile cut(inputs.truncated);
    EXPECT_TRUE(cut.open(QIODevice::WriteOnly));
    // Searching for the text "Two" only works while the fixture stores page text uncompressed.
    // Everything from there on is dropped, including the end of the file.
    cut.write(bytes.left(bytes.indexOf("Two")));
    cut.close();

    inputs.noPages = dir.filePath(QStringLiteral("empty.pdf"));
    EXPECT_TRUE(PdfFixtures::writeDocument(inputs.noPages, PdfFixtures::Document()));

    inputs.locked = dir.filePath(QStringLiteral("locked.pdf"));
    // The intact three-page PDF is the source, and the same word serves as both passwords.
    EXPECT_TRUE(PdfFixtures::encrypt(whole, inputs.locked, lockedPassword, lockedPassword));
    return inputs;
}

} // namespace PdfToolTestSupport
