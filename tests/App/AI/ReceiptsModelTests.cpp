#include "App/AI/ReceiptsModel.h"

#include "AiModelTestSupport.h"
#include "Support/ImageFixtures.h"
#include "Support/PdfFixtures.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace {

/// A receipt photographed straight on: large dark lines on white, which text recognition reads.
QImage receiptPicture()
{
    QImage image(1000, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(60);
    painter.setFont(font);
    painter.drawText(QRect(60, 80, 900, 120), Qt::AlignLeft, QStringLiteral("Corner Bakery"));
    painter.drawText(QRect(60, 300, 900, 120), Qt::AlignLeft, QStringLiteral("TOTAL 42.50"));
    painter.end();
    return image;
}

const QString kReceiptAnswer = QStringLiteral(
    R"({"vendor": "Corner Bakery", "date": "2024-05-02", "currency": "EUR", "subtotal": "40.00", "tax": "2.50",
        "total": "42.50", "category": "Meals"})");

class ReceiptsTest : public LanguageToolTest {
protected:
    void SetUp() override
    {
        LanguageToolTest::SetUp();
        model.setResponder([](const ScriptedLanguageModel::Request &) { return kReceiptAnswer; });
    }

    FileItem photo(const QString &name)
    {
        const QString file = path(name);
        EXPECT_TRUE(ImageFixtures::writeImage(receiptPicture(), file, "jpg"));
        return item(file, FileKind::image);
    }
    /// A PDF whose only content is the receipt picture: no text of its own.
    FileItem scannedPdf(const QString &name)
    {
        const QString file = path(name);
        QPdfWriter writer(file);
        writer.setResolution(144);
        writer.setPageSize(QPageSize(QSizeF(500, 300), QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        painter.drawImage(QRect(0, 0, 1000, 600), receiptPicture());
        painter.end();
        return item(file, FileKind::pdf);
    }
    FileItem textPdf(const QString &name)
    {
        const QString file = path(name);
        PdfFixtures::writeDocument(file, PdfFixtures::textPages({QStringLiteral("Corner Bakery, total 42.50 EUR")}));
        return item(file, FileKind::pdf);
    }
    FileItem notes(const QString &name) { return item(writeFile(name, "Total 12.00 at the bakery"), FileKind::document); }
};

TEST_F(ReceiptsTest, ReadsEachReceiptInTurnAndFlagsTheFileThatGaveNothing)
{
    ReceiptsModel receipts(language(), outputPolicy());
    QStringList statuses;
    QObject::connect(&receipts, &ReceiptsModel::phaseChanged, [&] {
        if (receipts.isRunning())
            statuses.append(receipts.statusLabel());
    });
    receipts.start({photo(QStringLiteral("lunch.jpg")), scannedPdf(QStringLiteral("scan.pdf")),
                    notes(QStringLiteral("notes.txt"))});
    ASSERT_TRUE(waitFor([&] { return !receipts.isRunning(); }));
    ASSERT_TRUE(receipts.isReview()) << receipts.phase().message().toStdString();

    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Reading receipts…"), QStringLiteral("Reading receipt 1 of 3…"),
                                     QStringLiteral("Reading receipt 2 of 3…"), QStringLiteral("Reading receipt 3 of 3…")}));
    ASSERT_EQ(receipts.rows().size(), 3);
    EXPECT_EQ(receipts.rows().at(0).sourceName, QStringLiteral("lunch.jpg"));
    EXPECT_EQ(receipts.rows().at(0).total, QStringLiteral("42.50"));
    EXPECT_EQ(receipts.rows().at(1).vendor, QStringLiteral("Corner Bakery"));
    const ReceiptRow onlyName{receipts.rows().at(2).id, QStringLiteral("notes.txt"), {}, {}, {}, {}, {}, {}, {}};
    EXPECT_EQ(receipts.rows().at(2), onlyName);
    EXPECT_EQ(receipts.flaggedCount(), 1);
    // The photo and the scan were read and sent to the model; the text file never was.
    EXPECT_EQ(model.requests().size(), 2);

    // Filling in the missing fields in the review takes the row off the list of rows to look at.
    ReceiptRow edited = receipts.rows().at(2);
    edited.vendor = QStringLiteral("Bakery");
    edited.date = QStringLiteral("2024-05-03");
    edited.total = QStringLiteral("12.00");
    receipts.setRow(2, edited);
    EXPECT_EQ(receipts.flaggedCount(), 0);
}

TEST_F(ReceiptsTest, ARunWhereNoReceiptGaveAnyFieldFails)
{
    ReceiptsModel receipts(language(), outputPolicy());
    receipts.start({notes(QStringLiteral("a.txt")), item(path(QStringLiteral("missing.png")), FileKind::image)});
    ASSERT_TRUE(waitFor([&] { return !receipts.isRunning(); }));
    EXPECT_EQ(receipts.phase(), TextPhase::failed(QStringLiteral("Pellovane couldn't read any of these receipts.")));
    EXPECT_TRUE(receipts.rows().isEmpty());

    // The model answering with no field at all counts the same.
    model.setResponder([](const ScriptedLanguageModel::Request &) { return QStringLiteral("{}"); });
    receipts.start({textPdf(QStringLiteral("blank-answer.pdf"))});
    ASSERT_TRUE(waitFor([&] { return !receipts.isRunning(); }));
    EXPECT_EQ(receipts.phase(), TextPhase::failed(ReceiptsModel::nothingReadMessage()));
}

TEST_F(ReceiptsTest, CsvSavesNeverOverwriteAndNeverHoldAFormula)
{
    model.setResponder([](const ScriptedLanguageModel::Request &) {
        return QString::fromUtf8(R"json({"vendor": "=1+1", "date": "@SUM(A1)", "currency": "+EUR", "subtotal": "-12.50",
                                     "tax": "\tx", "total": "12.50", "category": "Meals, snacks"})json");
    });
    ReceiptsModel receipts(language(), outputPolicy());
    receipts.setOptions({ReceiptsOutput::csv});
    receipts.start({textPdf(QStringLiteral("invoice.pdf"))});
    ASSERT_TRUE(waitFor([&] { return receipts.isReview(); }));

    receipts.save();
    const QUrl first = receipts.savedURL();
    receipts.save();
    EXPECT_EQ(first.fileName(), QStringLiteral("Receipts.csv"));
    EXPECT_EQ(receipts.savedURL().fileName(), QStringLiteral("Receipts 2.csv"));

    QFile csv(receipts.savedURL().toLocalFile());
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(csv.readAll()),
              QStringLiteral("File,Vendor,Date,Currency,Subtotal,Tax,Total,Category\n"
                             "invoice.pdf,'=1+1,'@SUM(A1),'+EUR,-12.50,'\tx,12.50,\"Meals, snacks\"\n"));

    // An edit after the save is not in the file: the saved location is forgotten.
    ReceiptRow edited = receipts.rows().first();
    edited.category = QStringLiteral("Travel");
    receipts.setRow(0, edited);
    EXPECT_TRUE(receipts.savedURL().isEmpty());

    // A save that fails keeps the review and the edits, with the sentence beside them.
    QFile blocker(resultsRoot());
    ASSERT_TRUE(QDir(resultsRoot()).removeRecursively());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the results folder belongs
    blocker.close();
    receipts.save();
    EXPECT_TRUE(receipts.isReview());
    // The sandbox lies outside the home folder, so the sentence names the folder by its whole path.
    const QString folder = QDir::cleanPath(resultsRoot()).split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QStringLiteral(" \u203A "));
    EXPECT_EQ(receipts.saveError(), QStringLiteral("Pellovane couldn't save into %1: %1 is a file, not a folder.").arg(folder));
    EXPECT_EQ(receipts.rows().first().category, QStringLiteral("Travel"));
    EXPECT_TRUE(receipts.savedURL().isEmpty());

    // After a reset there is nothing to save.
    receipts.reset();
    receipts.save();
    EXPECT_TRUE(receipts.savedURL().isEmpty());
}

} // namespace
