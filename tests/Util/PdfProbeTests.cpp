/*
 * Checks page counts of PDFs written for each test, with pdfinfo as an independent witness, and
 * that files without a usable count give no value.
 */
#include "Util/PdfProbe.h"

#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QRegularExpression>

class PdfProbeTest : public TestSandbox {};

TEST_F(PdfProbeTest, CountsPagesAsPdfinfoDoes)
{
    const QString pdf = path(QStringLiteral("three.pdf"));
    ASSERT_TRUE(PdfFixtures::writePdf(pdf, 3));
    const auto info = ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo pads its columns with a varying number of spaces, hence the `\s+` before the
    // captured number.
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.standardOutput));
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_EQ(PdfProbe::pageCount(QUrl::fromLocalFile(pdf)), std::optional(pages.captured(1).toInt()));
    EXPECT_EQ(pages.captured(1).toInt(), 3);
}

TEST_F(PdfProbeTest, NoPagesNoPdfAndLockedGiveNothing)
{
    const QString empty = path(QStringLiteral("empty.pdf"));
    // Writes a valid PDF with zero pages. The probe has to answer with no value here, not with 0.
    ExternalTools::runOrFail(QStringLiteral("qpdf"), {"--empty", empty});
    EXPECT_FALSE(PdfProbe::pageCount(QUrl::fromLocalFile(empty)).has_value());
    EXPECT_FALSE(PdfProbe::pageCount(QUrl::fromLocalFile(MediaFixtures::notMedia(root(), "a.pdf"))).has_value());
    EXPECT_FALSE(PdfProbe::pageCount(QUrl::fromLocalFile(path(QStringLiteral("missing.pdf")))).has_value());

    const QString plain = path(QStringLiteral("plain.pdf"));
    const QString locked = path(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(PdfFixtures::writePdf(plain, 2));
    // A user password is needed even to open this copy, so its two pages cannot be counted.
    ASSERT_TRUE(PdfFixtures::encrypt(plain, locked, QStringLiteral("user"), QStringLiteral("owner")));
    EXPECT_FALSE(PdfProbe::pageCount(QUrl::fromLocalFile(locked)).has_value());
}
