// PDFs written into a full results folder: every way the PDF tools write says the disk is full, as filing
// would, and a PDF whose last write found no room is not taken as made.

#include "PdfToolTestSupport.h"
#include "Support/FullDiskBatch.h"
#include "Support/FullFileSystem.h"
#include "Support/ImageFixtures.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include "Tools/PDF/Compress/PdfCompressJob.h"
#include "Tools/PDF/ImagesPdf/ImagesToPdfJob.h"
#include "Tools/PDF/ImagesPdf/PdfToImagesJob.h"
#include "Tools/PDF/PageNumbers/PageNumbersJob.h"
#include "Tools/PDF/Password/PdfPasswordJob.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using PdfToolTestSupport::pdfItem;

struct PdfTool {
    const char *name;
    std::function<JobPtr(const QString &pdf, const QString &photo)> job;
    friend void PrintTo(const PdfTool &c, std::ostream *os) { *os << c.name; }
};

class FullDiskPdfTest : public FullDiskTest<PdfTool> {
protected:
    void SetUp() override
    {
        FullDiskTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(PdfFixtures::writeDocument(
            pdf(), PdfFixtures::textPages({QStringLiteral("Quarterly report"), QStringLiteral("Sales grew"),
                                           QStringLiteral("Outlook")})));
    }
    QString pdf() const { return path(QStringLiteral("Report.pdf")); }
};

TEST_P(FullDiskPdfTest, APdfWrittenIntoAFullResultsFolderSaysTheDiskIsFull)
{
    const QString photo = ImageFixtures::makeJpeg(path(QStringLiteral("scan.jpg")));
    ASSERT_FALSE(photo.isEmpty());
    FullDiskBatch::expectTheDiskIsFull(FullDiskBatch::run(disk, GetParam().job(pdf(), photo)), disk);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, FullDiskPdfTest,
    ::testing::Values(
        PdfTool{"compress", // a PDF with no picture to shrink is copied as it is
                [](const QString &pdf, const QString &) {
                    return std::make_shared<PdfCompressJob>(pdfItem(pdf), PdfCompressOptions{}, std::nullopt);
                }},
        PdfTool{"pageNumbers",
                [](const QString &pdf, const QString &) {
                    return std::make_shared<PageNumbersJob>(pdfItem(pdf), PageNumberOptions{}, std::nullopt);
                }},
        PdfTool{"addPassword",
                [](const QString &pdf, const QString &) {
                    return std::make_shared<PdfPasswordJob>(pdfItem(pdf), PdfPasswordMode::add, QStringLiteral("s3cret"),
                                                            std::nullopt);
                }},
        PdfTool{"imagesToPdf",
                [](const QString &, const QString &photo) {
                    return std::make_shared<ImagesToPdfJob>(QList<FileItem>{*FileItem::fromUrl(QUrl::fromLocalFile(photo))},
                                                            ImagesPdfOptions{});
                }},
        PdfTool{"pdfToImages",
                [](const QString &pdf, const QString &) {
                    return std::make_shared<PdfToImagesJob>(pdfItem(pdf), ImagesPdfOptions{}, std::nullopt);
                }}),
    [](const auto &info) { return std::string(info.param.name); });

// qpdf's own file output lets a refused final flush pass: the PDF was reported as written, cut short.
TEST_F(FullDiskPdfTest, APdfCutShortAtItsLastWriteIsNotTakenAsMade)
{
    const auto numbered = [&] {
        return std::make_shared<PageNumbersJob>(pdfItem(pdf()), PageNumberOptions{}, std::nullopt);
    };
    const QString staging = path(QStringLiteral("staging"));
    ASSERT_TRUE(QDir().mkpath(staging));
    const JobOutput whole = numbered()->run(QUrl::fromLocalFile(staging), [](double) {}, CancelToken());
    ASSERT_GT(whole.byteSize, 4096);
    ASSERT_NE(whole.byteSize % 4096, 0) << "the last write must be one the disk has no page for";
    ASSERT_TRUE(disk.leaveFree(whole.byteSize / 4096 * 4096)); // room for all but the last part

    FullDiskBatch::expectTheDiskIsFull(FullDiskBatch::run(disk, numbered()), disk);
}

} // namespace
