/*
 * Checks the path from a receipt file to the fields of a spreadsheet row. The file tests draw
 * photos and PDFs into the sandbox and follow ReceiptText as it takes a PDF's own text or falls
 * back to recognising the rendered pages. The extraction tests pass plain text to
 * ReceiptsExtractor with a scripted model, then inspect the recorded request as well as the parsed
 * answer. The last tests cover the columns, the gap rule and the stored names of the output
 * formats.
 */
#include "Tools/Language/ReceiptColumns.h"
#include "Tools/Language/ReceiptsOptions.h"
#include "Tools/Language/ReceiptText.h"
#include "Tools/Language/ReceiptsExtractor.h"

#include "Engine/ToolError.h"
#include "Model/FileItem.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Language/GenerationSchema.h"
#include "Support/ImageFixtures.h"
#include "Support/PdfFixtures.h"
#include "Support/ScriptedLanguageModel.h"
#include "Support/TestSandbox.h"

#include <QJsonArray>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

/// A receipt photographed straight on: large dark lines on white.
QImage receiptPicture()
{
    // The size matches the page in imageOnlyPdf, so the picture is drawn there pixel for pixel.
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

class ReceiptFiles : public TestSandbox {
protected:
    // The caller chooses the kind and nothing is derived from the file name, so a test can present
    // a text file as a PDF.
    FileItem item(const QString &file, FileKind kind) const
    {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(file), kind, 0);
    }

    // Only the message matters here: extracted text is dropped and a success gives "(no error)",
    // which matches none of the expected messages.
    QString errorOf(const FileItem &file) const
    {
        try {
            ReceiptText::extract(file, CancelToken::none());
        } catch (const ToolError &error) {
            return error.userMessage();
        }
        return QStringLiteral("(no error)");
    }

    /// A PDF whose only content is the receipt picture: no text of its own.
    QString imageOnlyPdf()
    {
        const QString file = path(QStringLiteral("scan.pdf"));
        QPdfWriter writer(file);
        // At 144 dots per inch a point is two dots, so the 500 by 300 point page measures 1000 by
        // 600, the rectangle drawn below.
        writer.setResolution(144);
        writer.setPageSize(QPageSize(QSizeF(500, 300), QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        painter.drawImage(QRect(0, 0, 1000, 600), receiptPicture());
        // Ending the painter completes the PDF, which has to happen before its text is read back.
        painter.end();
        // If the PDF held text of its own, the scan case could pass without any recognition taking
        // place.
        EXPECT_TRUE(PdfFixtures::pageTexts(file).join(QString()).trimmed().isEmpty()) << "the scan holds PDF text";
        return file;
    }
};

TEST_F(ReceiptFiles, ReadsPhotosTextPdfsAndScannedPdfs)
{
    const QString photo = path(QStringLiteral("receipt.png"));
    ASSERT_TRUE(ImageFixtures::writeImage(receiptPicture(), photo, "png"));
    const QString textPdf = path(QStringLiteral("invoice.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(textPdf, PdfFixtures::textPages({QStringLiteral("Invoice 7 from Acme Ltd"),
                                                                            QString()})));

    // Recognised text may vary in case and spacing, so the two inputs are only searched for the
    // vendor and the amount, not compared whole.
    for (const auto &[file, kind] : {std::pair{photo, FileKind::image}, std::pair{imageOnlyPdf(), FileKind::pdf}}) {
        const QString text = ReceiptText::extract(item(file, kind), CancelToken::none());
        EXPECT_TRUE(text.contains(QStringLiteral("Corner Bakery"), Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("42.50"))) << text.toStdString();
    }
    // 21 visible characters or more: the PDF's own text, one line feed per page, untouched.
    EXPECT_EQ(ReceiptText::extract(item(textPdf, FileKind::pdf), CancelToken::none()),
              QStringLiteral("Invoice 7 from Acme Ltd\n\n"));
}

TEST_F(ReceiptFiles, ReadsPagesOnlyWhenThePdfTextIsTooShort)
{
    // White text on white: the PDF holds the text, its rendered pages show nothing to recognise.
    const auto whiteTextPdf = [this](const QString &name, const QString &text) {
        const QString file = path(name);
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QSizeF(300, 100), QPageSize::Point));
        QPainter painter(&writer);
        // The white pen is what separates the two sources of text: reading the PDF finds the
        // words, recognising its rendered page finds nothing.
        painter.setPen(Qt::white);
        painter.drawText(QPointF(100, 100), text);
        painter.end();
        EXPECT_EQ(PdfFixtures::pageTexts(file), QStringList{text});
        return file;
    };
    // Spaces inside the text count towards the length: 7 + 1 + 6 + 1 + 6 = 21.
    const QString twentyOne = QStringLiteral("Receipt number 123456");
    ASSERT_EQ(twentyOne.size(), 21);
    // Trimmed because the PDF's own text comes with a line feed after each page.
    EXPECT_EQ(ReceiptText::extract(item(whiteTextPdf(QStringLiteral("21.pdf"), twentyOne), FileKind::pdf),
                                   CancelToken::none()).trimmed(),
              twentyOne);
    // One character fewer, 20, sends the file to page recognition. The white page yields nothing,
    // so the error proves that the PDF's own text was not used.
    EXPECT_EQ(errorOf(item(whiteTextPdf(QStringLiteral("20.pdf"), twentyOne.chopped(1)), FileKind::pdf)),
              QStringLiteral("Pellovane couldn't read any text on this receipt."));
}

TEST_F(ReceiptFiles, SaysWhyAFileGivesNoText)
{
    const QString blankPdf = path(QStringLiteral("blank.pdf"));
    ASSERT_TRUE(PdfFixtures::writePdf(blankPdf, 3, QSizeF(300, 400), Qt::white));
    const QString blankPhoto = path(QStringLiteral("blank.png"));
    QImage white(400, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(ImageFixtures::writeImage(white, blankPhoto, "png"));
    const QString locked = path(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(PdfFixtures::encrypt(blankPdf, locked, QStringLiteral("secret"), QStringLiteral("owner")));
    const QString notes = writeFile(QStringLiteral("notes.txt"), "Total 12.00 at the Corner Bakery");

    // The same notes file appears twice: as a document it is refused for its kind, as a PDF
    // because it cannot be read. The missing image is never written. The locked file is made from
    // the blank PDF, so its password message must win over the one about finding no text.
    const struct {
        FileItem file;
        QString message;
    } cases[] = {
        {item(notes, FileKind::document), QStringLiteral("Receipts works on images and PDFs.")},
        {item(path(QStringLiteral("missing.png")), FileKind::image), QStringLiteral("Pellovane couldn't read this image.")},
        {item(notes, FileKind::pdf), QStringLiteral("Pellovane couldn't read this PDF.")},
        {item(locked, FileKind::pdf), QStringLiteral("This PDF is password-protected. Open it with its password, then try again.")},
        {item(blankPdf, FileKind::pdf), QStringLiteral("Pellovane couldn't read any text on this receipt.")},
        {item(blankPhoto, FileKind::image), QStringLiteral("Pellovane couldn't read any text on this receipt.")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOf(c.file), c.message) << c.file.displayName().toStdString();
}

TEST(ReceiptsExtraction, AsksForTheSchemaAndReadsTheFields)
{
    // The answer mixes forms on purpose of the check: amounts as strings, the tax as a JSON number
    // and no category at all. The number 2.5 must become the string "2.5", "40.00" must keep its
    // zeros, and the absent category must become an empty string.
    ScriptedLanguageModel model(ScriptedLanguageModel::inOrder({QStringLiteral(
        R"({"vendor":"Corner Bakery","date":"03/04/2026","currency":"EUR","subtotal":"40.00","tax":2.5,"total":"42.50"})")}));
    const GeneratedReceipt receipt =
        ReceiptsExtractor::extract(model, QStringLiteral("Corner Bakery\nTOTAL 42.50\n"), CancelToken::none());

    EXPECT_EQ(receipt, (GeneratedReceipt{QStringLiteral("Corner Bakery"), QStringLiteral("03/04/2026"),
                                         QStringLiteral("EUR"), QStringLiteral("40.00"), QStringLiteral("2.5"),
                                         QStringLiteral("42.50"), QString()}));
    ASSERT_EQ(model.requests().size(), 1);
    const ScriptedLanguageModel::Request request = model.requests().first();
    EXPECT_EQ(request.instructions,
              QStringLiteral("You extract fields from a receipt or invoice. Use only what is actually printed. Never "
                             "guess or invent a value — if a field is not clearly present, leave it empty. Amounts "
                             "are digits and a decimal point only, with no currency symbol."));
    // The receipt follows the heading and a blank line unchanged, its final line feed included.
    EXPECT_EQ(request.prompt, QStringLiteral("Receipt text:\n\nCorner Bakery\nTOTAL 42.50\n"));
    EXPECT_EQ(request.schema, QStringLiteral("GeneratedReceipt"));

    const QJsonObject schema = ReceiptsExtractor::schema().jsonSchema();
    // The schema requires the category too, although the answer above was accepted without it.
    EXPECT_EQ(schema.value(QStringLiteral("required")).toArray(),
              (QJsonArray{"vendor", "date", "currency", "subtotal", "tax", "total", "category"}));
}

TEST(ReceiptsExtraction, MapsFailuresAndPassesCancellationOn)
{
    // An exception that is not a ToolError stands for a failure inside the model. It must reach
    // the caller as a ToolError with a fixed message, the original text being kept only as the
    // detail.
    ScriptedLanguageModel failing([](const ScriptedLanguageModel::Request &) -> QString {
        throw std::runtime_error("decoding failed");
    });
    try {
        ReceiptsExtractor::extract(failing, QStringLiteral("text"), CancelToken::none());
        // Reached only when extract returns normally; without it a missing exception would let the
        // test pass.
        ADD_FAILURE() << "expected a ToolError";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("The local language model couldn't finish this."));
        EXPECT_EQ(error.detail(), QStringLiteral("decoding failed"));
    }

    ScriptedLanguageModel model;
    CancelToken cancel;
    // Cancelled before the call, so the token is already set when extract starts. Cancelled must
    // come out as itself, not turned into a ToolError like the failure above.
    cancel.cancel();
    EXPECT_THROW(ReceiptsExtractor::extract(model, QStringLiteral("text"), cancel), Cancelled);
}

/// A long receipt of 40 lines of `line` put to a model of `context` tokens that keeps `answer` for its answer.
struct ReceiptContextCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char *name;
    // Holds %1, which is replaced by the line number from 1 to 40.
    QString line;
    // Covers prompt and answer together; the request may use only what is left after the answer's
    // share.
    int context;
    int answer;
    bool whole; ///< whether the whole text goes to the model
};

class ReceiptContext : public ::testing::TestWithParam<ReceiptContextCase> {};

TEST_P(ReceiptContext, AsMuchOfTheTextAsFitsGoesToTheModelInWholeLines)
{
    const ReceiptContextCase &c = GetParam();
    // With the contexts used below this gives 2048 - 512 = 1536 or 512 - 128 = 384 tokens for the
    // request.
    const int available = c.context - c.answer;
    ScriptedLanguageModel model(ScriptedLanguageModel::inOrder({QStringLiteral(R"({"vendor":"Corner Bakery"})")}));
    model.setContext(available, &ScriptedLanguageModel::roughTokens, c.answer);
    QString text;
    for (int i = 1; i <= 40; ++i)
        text += c.line.arg(i) + QLatin1Char('\n');

    EXPECT_EQ(ReceiptsExtractor::extract(model, text, CancelToken::none()).vendor, QStringLiteral("Corner Bakery"));
    ASSERT_EQ(model.requests().size(), 1);
    const ScriptedLanguageModel::Request request = model.requests().first();
    // The limit is measured with the schema text added to the prompt, and the instructions count
    // as well. Measuring the receipt alone would overrun the context.
    const QString sent = ReceiptsExtractor::schema().promptWithSchema(request.prompt);
    EXPECT_LE(ScriptedLanguageModel::roughTokens(request.instructions) + ScriptedLanguageModel::roughTokens(sent),
              available);
    // Removes the heading to leave just the part of the receipt that was sent.
    const QString receipt = request.prompt.mid(QStringLiteral("Receipt text:\n\n").size());
    // The four checks together define the cut: everything is sent only when it fits, otherwise a
    // non-empty run of complete lines from the start of the text.
    EXPECT_EQ(receipt == text, c.whole);
    EXPECT_TRUE(text.startsWith(receipt));
    EXPECT_TRUE(receipt.endsWith(QLatin1Char('\n'))) << "a line was cut";
    EXPECT_GT(receipt.size(), 0);
}

// The Latin receipt has 1431 characters and the Chinese one 911, yet only the Latin one is
// expected to fit in 2048 tokens. The estimate therefore has to weigh the script and not just the
// length. In 512 tokens neither fits.
INSTANTIATE_TEST_SUITE_P(
    Contexts, ReceiptContext,
    ::testing::Values(ReceiptContextCase{"latinIn2048", QStringLiteral("Sourdough loaf no. %1 ........ 4.50"), 2048, 512, true},
                      ReceiptContextCase{"chineseIn2048", QStringLiteral("第%1号酸面包（全麦，切片）…… 4.50元"), 2048, 512, false},
                      ReceiptContextCase{"latinIn512", QStringLiteral("Sourdough loaf no. %1 ........ 4.50"), 512, 128, false},
                      ReceiptContextCase{"chineseIn512", QStringLiteral("第%1号酸面包（全麦，切片）…… 4.50元"), 512, 128, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReceiptRows, ColumnsAndGaps)
{
    ReceiptRow row{QUuid::createUuid(), QStringLiteral("a.pdf"), QStringLiteral(" "), QStringLiteral("1 May"),
                   QString(), QString(), QString(), QStringLiteral("9.99"), QString()};
    EXPECT_EQ(ReceiptColumns::headers(), (QStringList{"File", "Vendor", "Date", "Currency", "Subtotal", "Tax", "Total",
                                                      "Category"}));
    // Values follow the order of the headers, and the row's id is not a column.
    EXPECT_EQ(ReceiptColumns::values(row), (QStringList{"a.pdf", " ", "1 May", "", "", "", "9.99", ""}));
    // Currency, subtotal, tax and category are empty here and the vendor is a single space, yet
    // none of that counts as a gap. Clearing the total does.
    EXPECT_FALSE(row.hasGaps());
    row.total.clear();
    EXPECT_TRUE(row.hasGaps());
}

TEST(ReceiptsOptions, OutputsReadBackTheirStoredStringsOnly)
{
    EXPECT_EQ(ReceiptsOptions().output, ReceiptsOutput::xlsx);
    // Going through allCases means a new format is checked for its round trip as soon as it is
    // listed there. The stored string also serves as the file extension.
    for (ReceiptsOutput output : ReceiptsOutputs::allCases()) {
        EXPECT_EQ(ReceiptsOutputs::fromString(ReceiptsOutputs::toString(output)), output);
        EXPECT_EQ(ReceiptsOutputs::fileExtension(output), ReceiptsOutputs::toString(output));
    }
    EXPECT_EQ(ReceiptsOutputs::title(ReceiptsOutput::xlsx), QStringLiteral("Excel (XLSX)"));
    EXPECT_EQ(ReceiptsOutputs::subtitle(ReceiptsOutput::csv), QStringLiteral("A plain comma-separated file"));
    // Matching is exact: a different case or an empty string gives no value, not a default format.
    EXPECT_FALSE(ReceiptsOutputs::fromString(QStringLiteral("XLSX")).has_value());
    EXPECT_FALSE(ReceiptsOutputs::fromString(QString()).has_value());
}

} // namespace
