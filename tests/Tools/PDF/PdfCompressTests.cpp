/*
 * Compresses generated PDFs at the three levels and checks both sides of the bargain: pictures
 * shrink to the level's resolution, while text, links, rotation and forms come through. Tests
 * build their source from fixtures, often joining a scan with another page through qpdf, run
 * compress() into output(), and then inspect that file with pdfimages, pdfinfo and qpdf. A source
 * that cannot be made smaller, or that has form fields, must come out byte for byte the same. The
 * level table and the size estimates are pinned without any file, and the last test runs the whole
 * job into a staging folder.
 */
#include "Tools/PDF/Compress/PdfCompressJob.h"
#include "Tools/PDF/Compress/PdfCompressor.h"

#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"
#include "PdfLinkFixture.h"
#include "PdfToolTestSupport.h"
#include "ScannedPdfFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

using PdfToolTestSupport::toolErrorOf;

// Gives an empty array when the file cannot be opened, without a test failure of its own, so a
// comparison should be paired with a check of the size.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The part of a pdfimages row the tests use. Width and height are the stored pixels, before any
// page rotation.
struct ListedImage {
    int page = 0;
    int width = 0;
    int height = 0;
    QString encoding;
};

// `pdfimages -list`: one row per picture drawn on a page.
QList<ListedImage> listedImages(const QString &path)
{
    const auto listing = ExternalTools::runOrFail(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    QList<ListedImage> images;
    const QStringList lines = QString::fromUtf8(listing.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first two lines are the column titles and a dashed rule. With fewer lines mid(2) is
    // empty, and the result is an empty list.
    for (const QString &line : lines.mid(2)) {
        // Rows are padded with leading spaces. Skipping empty parts keeps the page number at index
        // 0; otherwise every later column would move up by one.
        const QStringList columns = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // The encoding at index 8 is the last column read, so a shorter row is passed over before
        // it can be indexed out of range.
        if (columns.size() > 8)
            images.append(ListedImage{columns[0].toInt(), columns[3].toInt(), columns[4].toInt(), columns[8]});
    }
    return images;
}

class PdfCompressTest : public TestSandbox {
protected:
    QString output() const { return path(QStringLiteral("out.pdf")); }

    // Returns the byte count that the compressor reports, which the tests compare with the real
    // file. Repeated calls in one test write over the same output.
    qint64 compress(const QString &source, PdfCompressLevel level = PdfCompressLevel::medium,
                    const std::optional<QString> &password = std::nullopt, ProgressLog *log = nullptr,
                    const CancelToken &cancel = CancelToken::none())
    {
        ProgressLog ignored;
        return PdfCompressor::compress(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output()), level, password,
                                       (log ? log : &ignored)->sink(), cancel);
    }

    // A grainy scan stored turned (and shown upright), followed by a page of real text.
    QString scanAndText()
    {
        const QString scan = path(QStringLiteral("scan.pdf"));
        // The two flags after the size are turned and grain. This helper returns a string, so its
        // checks are EXPECT_TRUE, which lets it reach its return.
        EXPECT_TRUE(ScannedPdfFixture::write(scan, {{{QStringLiteral("INVOICE 12345")}, QSizeF(612, 792), true, true}}));
        const QString text = path(QStringLiteral("text.pdf"));
        EXPECT_TRUE(PdfFixtures::writeDocument(text, PdfFixtures::textPages({QStringLiteral("Already here")})));
        const QString mixed = path(QStringLiteral("mixed.pdf"));
        // Starting from --empty, qpdf takes the pages in the order named: the scan becomes page 1
        // and the text page 2. The tests rely on that order.
        EXPECT_TRUE(ExternalTools::runOrFail(QStringLiteral("qpdf"),
                                             {QStringLiteral("--empty"), QStringLiteral("--pages"), scan, text, QStringLiteral("--"), mixed})
                        .ok());
        return mixed;
    }
};

TEST_F(PdfCompressTest, LevelsAndEstimates)
{
    struct Case {
        PdfCompressLevel level;
        QString raw, title, subtitle;
        double quality;
        int dpi;
        qint64 tenMillion, oneMillion;
    };
    // The estimates are about 0.82, 0.65 and 0.5 of the source size. For ten million bytes the
    // high level expects 8,199,999, one below 0.82 × 10,000,000, so a change in how the estimate
    // is calculated or rounded shows up here.
    const QList<Case> cases{
        {PdfCompressLevel::high, "high", "High", "Larger file, best image quality", 0.8, 220, 8'199'999, 820'000},
        {PdfCompressLevel::medium, "medium", "Medium", "A good balance", 0.6, 150, 6'500'000, 650'000},
        {PdfCompressLevel::low, "low", "Low", "Smallest file, lower image quality", 0.4, 96, 5'000'000, 500'000},
    };
    // Ties the table to allCases(), so a level added there without a row fails at once.
    ASSERT_EQ(PdfCompressLevels::allCases().size(), cases.size());
    const auto estimate = [](qint64 bytes, PdfCompressLevel level) {
        // No such file is needed: the estimate has to come from the byteSize set on the item in
        // the next line.
        FileItem item = PdfToolTestSupport::pdfItem(QStringLiteral("/nowhere/a.pdf"));
        item.byteSize = bytes;
        return PdfCompressJob(item, PdfCompressOptions{level}, std::nullopt).estimatedOutputBytes();
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PdfCompressLevels::toString(c.level), c.raw);
        EXPECT_EQ(PdfCompressLevels::fromString(c.raw), c.level);
        EXPECT_EQ(PdfCompressLevels::title(c.level), c.title);
        EXPECT_EQ(PdfCompressLevels::subtitle(c.level), c.subtitle);
        EXPECT_EQ(PdfCompressLevels::jpegQuality(c.level), c.quality);
        EXPECT_EQ(PdfCompressLevels::dpi(c.level), c.dpi);
        EXPECT_EQ(estimate(10'000'000, c.level), c.tenMillion);
        EXPECT_EQ(estimate(1'000'000, c.level), c.oneMillion);
        EXPECT_EQ(estimate(0, c.level), 0);
    }
    // Names are matched with their case, so the title "High" is not accepted in place of the
    // stored "high".
    EXPECT_EQ(PdfCompressLevels::fromString(QStringLiteral("High")), std::nullopt);
    EXPECT_EQ(PdfCompressOptions{}.level, PdfCompressLevel::medium);
}

TEST_F(PdfCompressTest, ScannedPagesShrinkToTheLevelsResolutionAndTextStays)
{
    const QString source = scanAndText();
    const qint64 sourceSize = QFileInfo(source).size();
    for (const PdfCompressLevel level : PdfCompressLevels::allCases()) {
        SCOPED_TRACE(PdfCompressLevels::toString(level).toStdString());
        ProgressLog log;
        // The output is overwritten at each level, so all checks on one result must finish before
        // the next pass.
        const qint64 size = compress(source, level, std::nullopt, &log);
        EXPECT_EQ(size, QFileInfo(output()).size());
        // This holds for the high level too, where the picture keeps its 200 dpi and the saving
        // cannot come from fewer pixels.
        EXPECT_LT(size, sourceSize);
        ASSERT_TRUE(PdfFixtures::qpdfCheck(output()));
        EXPECT_EQ(PdfFixtures::qpdfPageCount(output()), 2);
        // value(1) gives an empty string when the page is missing, so the check fails there
        // instead of indexing past the end.
        EXPECT_EQ(PdfFixtures::pageTexts(output()).value(1), QStringLiteral("Already here"));
        // The turned page is still shown upright.
        const QString info = QString::fromUtf8(
            ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), output()})
                .standardOutput);
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+1 rot:\\s+90")))) << info.toStdString();
        // The 200 dpi scan of 8.5 × 11 inches (stored turned) now has the level's resolution, never more than
        // it had.
        const auto images = listedImages(output());
        // One picture is expected for the two pages, since the text page has none; the next lines
        // index it.
        ASSERT_EQ(images.size(), 1);
        EXPECT_EQ(images[0].encoding, QStringLiteral("jpeg"));
        // High asks for 220 dpi but the scan has 200, so it stays at 2200 × 1700 pixels. Medium
        // gives 1650 × 1275 and low 1056 × 816. The 11 inch side is the width because the picture
        // is stored turned.
        const int dpi = std::min(PdfCompressLevels::dpi(level), 200);
        EXPECT_NEAR(images[0].width, 11 * dpi, 2);
        EXPECT_NEAR(images[0].height, 8.5 * dpi, 2);
        EXPECT_EQ(log.values.last(), 1.0);
        EXPECT_TRUE(std::is_sorted(log.values.begin(), log.values.end()));
    }
}

TEST_F(PdfCompressTest, WhatCannotShrinkIsCopiedAsItIs)
{
    const QString text = path(QStringLiteral("text.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(text, PdfFixtures::textPages({"One", "Two"})));
    PdfFixtures::Page withField(QStringLiteral("Name"));
    withField.formField = true;
    // A form with a grainy scan: it would shrink, but its fields must not be touched.
    const QString scan = path(QStringLiteral("scan.pdf"));
    ASSERT_TRUE(ScannedPdfFixture::write(scan, {{{QStringLiteral("FORM")}, QSizeF(612, 792), false, true}}));
    const QString formOnly = path(QStringLiteral("field.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(formOnly, PdfFixtures::Document({withField})));
    const QString form = path(QStringLiteral("form.pdf"));
    // Here the form is qpdf's primary input, not --empty, so the joined file keeps the form's
    // document-level data.
    ASSERT_TRUE(ExternalTools::runOrFail(QStringLiteral("qpdf"), {formOnly, QStringLiteral("--pages"), formOnly, scan, QStringLiteral("--"), form}).ok());
    struct Case {
        const char *name;
        QString source;
        QList<double> progress;
    };
    // Two text pages report 0.95 × 1/2 = 0.475, then 0.95, and 1.0 once the file is written. The
    // form reports just 1.0: it is copied without going through its pages.
    const QList<Case> cases{{"textOnly", text, {0.475, 0.95, 1.0}}, {"form", form, {1.0}}};
    for (const Case &c : cases) {
        ProgressLog log;
        const qint64 size = compress(c.source, PdfCompressLevel::low, std::nullopt, &log);
        // Low is the strongest level, so an unchanged file here means that the source was copied
        // and not merely compressed lightly.
        EXPECT_EQ(bytesOf(output()), bytesOf(c.source)) << c.name;
        EXPECT_EQ(size, QFileInfo(c.source).size()) << c.name;
        EXPECT_EQ(log.values, c.progress) << c.name;
    }
    EXPECT_TRUE(PdfCompressor::hasFormFields(QUrl::fromLocalFile(form), std::nullopt));
    EXPECT_FALSE(PdfCompressor::hasFormFields(QUrl::fromLocalFile(text), std::nullopt));
    // A file that does not exist counts as having no fields; the question itself must not throw.
    EXPECT_FALSE(PdfCompressor::hasFormFields(QUrl::fromLocalFile(path(QStringLiteral("gone.pdf"))), std::nullopt));
}

TEST_F(PdfCompressTest, LinksAndLockedSourcesComeThrough)
{
    const QString linked = path(QStringLiteral("linked.pdf"));
    ASSERT_TRUE(PdfLinkFixture::write(linked));
    // The linked page has no picture to shrink. The grainy scan makes the joined file worth
    // rewriting.
    const QString scan = path(QStringLiteral("scan.pdf"));
    ASSERT_TRUE(ScannedPdfFixture::write(scan, {{{QStringLiteral("LINK")}, QSizeF(612, 792), false, true}}));
    const QString both = path(QStringLiteral("both.pdf"));
    ASSERT_TRUE(ExternalTools::runOrFail(QStringLiteral("qpdf"), {QStringLiteral("--empty"), QStringLiteral("--pages"), linked, scan, QStringLiteral("--"), both}).ok());
    // A smaller result proves the file was rewritten. Without this the link check could pass on a
    // plain copy of the source.
    EXPECT_LT(compress(both), QFileInfo(both).size());
    EXPECT_TRUE(PdfLinkFixture::hasLink(output()));

    const QString locked = path(QStringLiteral("locked scan.pdf"));
    ASSERT_TRUE(PdfFixtures::encrypt(both, locked, PdfToolTestSupport::lockedPassword, PdfToolTestSupport::lockedPassword));
    // The password opens the source but is not carried over to the output.
    EXPECT_LT(compress(locked, PdfCompressLevel::low, PdfToolTestSupport::lockedPassword), QFileInfo(locked).size());
    EXPECT_EQ(PdfFixtures::qpdfPageCount(output()), 2); // opens without a password
}

TEST_F(PdfCompressTest, FailuresNameWhatWentWrong)
{
    const auto bad = PdfToolTestSupport::makeBadInputs(root());
    const QString locked = QStringLiteral("This PDF is password-protected. Open it with its password, then try again.");
    struct Case {
        const char *name;
        QString source;
        std::optional<QString> password;
        QString message;
    };
    // None and a wrong password lead to the same message, so the user is asked for the password in
    // both cases.
    const QList<Case> cases{
        {"notPdf", bad.notPdf, std::nullopt, QStringLiteral("Pellovane couldn\u2019t read this PDF.")},
        {"truncated", bad.truncated, std::nullopt, QStringLiteral("Pellovane couldn\u2019t read this PDF.")},
        {"noPages", bad.noPages, std::nullopt, QStringLiteral("This PDF has no pages.")},
        {"lockedNoPassword", bad.locked, std::nullopt, locked},
        {"lockedWrongPassword", bad.locked, QStringLiteral("nope"), locked},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(toolErrorOf([&] { compress(c.source, PdfCompressLevel::medium, c.password); }), c.message) << c.name;
        // Each source fails before anything is left at the shared output path, so the rows do not
        // affect one another.
        EXPECT_FALSE(QFileInfo::exists(output())) << c.name;
    }
}

TEST_F(PdfCompressTest, CancelDuringTheRunLeavesNothing)
{
    const QString source = scanAndText();
    CancelToken cancel;
    // The first progress report cancels the token, so the stop comes from within the run.
    // compress() accepts a log and not a callback, hence the direct call below.
    const ProgressCallback cancelOnFirst = [&cancel](double) { cancel.cancel(); };
    EXPECT_THROW(PdfCompressor::compress(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output()), PdfCompressLevel::low,
                                         std::nullopt, cancelOnFirst, cancel),
                 Cancelled);
    EXPECT_FALSE(QFileInfo::exists(output()));
}

TEST_F(PdfCompressTest, JobKeepsTheSourceName)
{
    const QString source = path(QStringLiteral("Scans.pdf"));
    // The copy gives the mixed file a name of its own, which the job is expected to reuse.
    ASSERT_TRUE(QFile::copy(scanAndText(), source));
    const PdfCompressJob job(PdfToolTestSupport::pdfItem(source), PdfCompressOptions{}, std::nullopt);
    EXPECT_EQ(job.jobClass(), JobClass::light);
    // Source and result are both called Scans.pdf, so the result has to go into a separate folder
    // or it would land on its own source.
    const QString staging = path(QStringLiteral("staging"));
    ASSERT_TRUE(QDir().mkpath(staging));
    const auto run = PdfToolTestSupport::runRecordingProgress(job, staging);
    const QString written = QDir(staging).filePath(QStringLiteral("Scans.pdf"));
    // Compares the URL and the size in one step; the size must be that of the file on disk, not
    // the estimate.
    EXPECT_EQ(run.output, (JobOutput{QUrl::fromLocalFile(written), QFileInfo(written).size()}));
    EXPECT_LT(run.output.byteSize, QFileInfo(source).size());
}

} // namespace
