#include "Platform/Pdf/PdfDocument.h"

#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

namespace {

QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class PdfDocumentTest : public TestSandbox {
protected:
    QString plainPdf(int pages = 3)
    {
        const QString file = path(QStringLiteral("plain.pdf"));
        EXPECT_TRUE(PdfFixtures::writePdf(file, pages));
        return file;
    }

    QString lockedPdf()
    {
        const QString file = path(QStringLiteral("locked.pdf"));
        EXPECT_TRUE(PdfFixtures::encrypt(plainPdf(), file, QStringLiteral("user-pw"), QStringLiteral("owner-pw")));
        return file;
    }
};

TEST_F(PdfDocumentTest, OpensAPlainPdfWithItsPages)
{
    const QString file = plainPdf(3);
    PdfDocument document = PdfDocument::open(file);
    EXPECT_FALSE(document.isLocked());
    EXPECT_EQ(document.pageCount(), 3);
    // pdfinfo, an independent reader, agrees on the page count.
    const QString info = QString::fromUtf8(ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {file}).standardOutput);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    const QSizeF size = document.pageSize(0);
    EXPECT_NEAR(size.width(), 200, 1);
    EXPECT_NEAR(size.height(), 100, 1);
    EXPECT_TRUE(document.unlock(QStringLiteral("anything")));
}

TEST_F(PdfDocumentTest, RendersAPageToFitTheTargetSize)
{
    const PdfDocument document = PdfDocument::open(plainPdf(1));
    const QImage image = document.renderPage(0, QSize(160, 120));
    ASSERT_FALSE(image.isNull());
    // A 2:1 page inside 160x120 is 160 wide and about 80 high.
    EXPECT_EQ(image.width(), 160);
    EXPECT_NEAR(image.height(), 80, 1);
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
    EXPECT_LT(centre.blue(), 60);
}

TEST_F(PdfDocumentTest, RefusesBadPagesAndSizes)
{
    const PdfDocument document = PdfDocument::open(plainPdf(2));
    EXPECT_THROW(document.renderPage(2, QSize(100, 100)), PdfError);
    EXPECT_THROW(document.renderPage(-1, QSize(100, 100)), PdfError);
    EXPECT_THROW(document.renderPage(0, QSize(0, 100)), PdfError);
    EXPECT_THROW(document.pageSize(5), PdfError);
}

TEST_F(PdfDocumentTest, LockedPdfNeedsItsPassword)
{
    const QString file = lockedPdf();
    const QByteArray before = digestOf(file);
    PdfDocument document = PdfDocument::open(file);
    EXPECT_TRUE(document.isLocked());
    EXPECT_EQ(document.pageCount(), 0);
    EXPECT_THROW(document.renderPage(0, QSize(100, 100)), PdfError);

    EXPECT_FALSE(document.unlock(QStringLiteral("wrong")));
    EXPECT_FALSE(document.unlock(QString()));
    EXPECT_TRUE(document.isLocked());
    EXPECT_TRUE(document.unlock(QStringLiteral("user-pw")));
    EXPECT_FALSE(document.isLocked());
    EXPECT_EQ(document.pageCount(), 3);
    EXPECT_FALSE(document.renderPage(0, QSize(80, 80)).isNull());

    PdfDocument byOwner = PdfDocument::open(file);
    EXPECT_TRUE(byOwner.unlock(QStringLiteral("owner-pw")));
    EXPECT_EQ(byOwner.pageCount(), 3);
    EXPECT_EQ(digestOf(file), before) << "the source must never change";
}

TEST_F(PdfDocumentTest, NonAsciiPasswordsMatchOnlyThemselves)
{
    const QString file = path(QStringLiteral("accents.pdf"));
    const QString password = QString::fromUtf8("pässwörd€");
    ASSERT_TRUE(PdfFixtures::encrypt(plainPdf(), file, password, QStringLiteral("owner-pw")));
    PdfDocument document = PdfDocument::open(file);
    EXPECT_FALSE(document.unlock(QStringLiteral("p?ssw?rd?")));
    EXPECT_FALSE(document.unlock(QString::fromUtf8("pässwörd")));
    EXPECT_TRUE(document.unlock(password));
    EXPECT_EQ(document.pageCount(), 3);
}

TEST_F(PdfDocumentTest, OlderEncryptionTakesLatin1Passwords)
{
    const QString file = path(QStringLiteral("rc4.pdf"));
    const QString password = QString::fromUtf8("grüße");
    ASSERT_TRUE(PdfFixtures::encrypt(plainPdf(), file, password, QStringLiteral("owner-pw"), 128));
    PdfDocument document = PdfDocument::open(file);
    EXPECT_FALSE(document.unlock(QStringLiteral("gr??e")));
    EXPECT_TRUE(document.unlock(password));
    EXPECT_EQ(document.pageCount(), 3);
}

TEST_F(PdfDocumentTest, UnreadableFilesThrow)
{
    const QString text = writeFile(QStringLiteral("notes.pdf"), "this is not a PDF at all");
    EXPECT_THROW(PdfDocument::open(text), PdfError);
    EXPECT_THROW(PdfDocument::open(path(QStringLiteral("missing.pdf"))), PdfError);
    try {
        PdfDocument::open(path(QStringLiteral("missing.pdf")));
    } catch (const PdfError &error) {
        EXPECT_EQ(error.path(), path(QStringLiteral("missing.pdf")));
        EXPECT_EQ(error.operation(), QStringLiteral("open"));
    }
}

TEST_F(PdfDocumentTest, MovedDocumentKeepsWorking)
{
    PdfDocument first = PdfDocument::open(plainPdf(2));
    PdfDocument second = std::move(first);
    EXPECT_EQ(second.pageCount(), 2);
}

} // namespace
