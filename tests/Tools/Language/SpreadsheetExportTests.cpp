// Spreadsheet export: CSV quoting, the workbook as a stored ZIP that unzip tests and extracts, its sheet read
// back by an XML reader (and by LibreOffice when installed), control characters left out, and the archive's
// CRC-32 and layout.

#include "Tools/Language/MiniZip.h"
#include "Tools/Language/SpreadsheetExport.h"

#include "Support/ExternalTools.h"
#include "Support/TestSandbox.h"

#include <QFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtEndian>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using SpreadsheetExport::columnLetter;

/// A string of exactly these UTF-16 units (embedded NULs included).
QString units(std::initializer_list<char16_t> list)
{
    // The explicit length keeps a NUL from ending the string early. The cast relies on QChar and
    // char16_t having the same layout, and QString copies the units, so the list need not outlive
    // the call.
    return QString(reinterpret_cast<const QChar *>(list.begin()), qsizetype(list.size()));
}

const QStringList kHeaders{QStringLiteral("Date"), QStringLiteral("Merchant"), QStringLiteral("Total")};

TEST(SpreadsheetCsvTest, QuotesOnlyCellsThatNeedIt)
{
    // A comma, a double quote or a line feed causes quoting, and quotes inside are doubled. A
    // carriage return alone, outer blanks and an apostrophe do not.
    const struct {
        const char *name;
        QString cell;
        QString written;
    } cases[] = {
        {"plain", QStringLiteral("Caf\u00E9"), QStringLiteral("Caf\u00E9")},
        {"apostrophe, comma and quotes", QStringLiteral("Bob's \"best\", ok"), QStringLiteral("\"Bob's \"\"best\"\", ok\"")},
        {"line feed", QStringLiteral("two\nlines"), QStringLiteral("\"two\nlines\"")},
        {"carriage return line feed", QStringLiteral("a\r\nb"), QStringLiteral("\"a\r\nb\"")},
        {"carriage return alone", QStringLiteral("a\rb"), QStringLiteral("a\rb")},
        {"blanks around", QStringLiteral("  padded "), QStringLiteral("  padded ")},
        {"empty", QString(), QString()},
    };
    // The cell is passed as the only header with no rows, so the output is that one cell and its
    // line feed.
    for (const auto &c : cases)
        EXPECT_EQ(SpreadsheetExport::csv({c.cell}, {}), c.written + "\n") << c.name;

    EXPECT_EQ(SpreadsheetExport::csv(kHeaders, {}), QStringLiteral("Date,Merchant,Total\n"));
    // Rows keep their own length: neither padded nor cut to the header's.
    EXPECT_EQ(SpreadsheetExport::csv(kHeaders, {{QStringLiteral("1")}, {"a", "b", "c", "d"}}),
              QStringLiteral("Date,Merchant,Total\n1\na,b,c,d\n"));
}

TEST(SpreadsheetXmlTest, EscapingAndColumnLetters)
{
    // Text that already looks escaped is escaped again, "&amp;" becoming "&amp;amp;", so that
    // reading it back gives exactly what was typed. The apostrophe and the line feed stay as they
    // are.
    EXPECT_EQ(SpreadsheetExport::xmlEscape(QStringLiteral("&<>\"' \n&amp;")),
              QStringLiteral("&amp;&lt;&gt;&quot;' \n&amp;amp;"));
    // Letters have no zero digit, so the sequence goes from Z at 25 to AA at 26. The 26 single
    // letters and 676 pairs fill indexes 0 to 701, which makes 702 the first with three letters.
    // XFD is the last column an Excel sheet can have.
    const struct {
        int index;
        const char *letters;
    } cases[] = {{0, "A"}, {8, "I"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const auto &c : cases)
        EXPECT_EQ(columnLetter(c.index), QLatin1String(c.letters)) << c.index;
}

TEST(MiniZipTest, CrcAndLayout)
{
    EXPECT_EQ(MiniZip::crc32({}), 0u);
    // The standard check value for this CRC-32, which catches a wrong polynomial, bit order or
    // final inversion.
    EXPECT_EQ(MiniZip::crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(MiniZip::crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);

    const QByteArray empty = MiniZip::archive({});
    // With no entries only the end record remains: a 4-byte signature and 18 zero bytes.
    EXPECT_EQ(empty, QByteArray::fromHex("504b0506") + QByteArray(18, '\0'));

    // The accented letter takes two bytes in UTF-8, so a name length counted in characters would
    // be one short.
    const QList<MiniZip::Entry> entries{{QStringLiteral("a.txt"), "hello"}, {QStringLiteral("d/\u00E9.xml"), "<x/>"}};
    const QByteArray zip = MiniZip::archive(entries);
    // Sizes: two local headers with names and data, two central headers with names, the end record.
    EXPECT_EQ(zip.size(), (30 + 5 + 5) + (30 + 8 + 4) + (46 + 5) + (46 + 8) + 22); // "d/\u00E9.xml" is 8 UTF-8 bytes
    // The end record is the last 22 bytes because the archive carries no comment.
    const char *end = zip.constData() + zip.size() - 22;
    ASSERT_EQ(qFromLittleEndian<quint32>(end), 0x06054B50u);
    EXPECT_EQ(qFromLittleEndian<quint16>(end + 10), 2);
    // Points just past the local entries, at 40 + 42 = 82 here.
    const quint32 directoryOffset = qFromLittleEndian<quint32>(end + 16);
    // Every central header points at its local header's signature, in the same order.
    const char *central = zip.constData() + directoryOffset;
    QList<quint32> offsets;
    for (int i = 0; i < 2; ++i) {
        // ASSERT stops the test before offsets are read from something that is not a central
        // header.
        ASSERT_EQ(qFromLittleEndian<quint32>(central), 0x02014B50u);
        const quint32 offset = qFromLittleEndian<quint32>(central + 42);
        EXPECT_EQ(qFromLittleEndian<quint32>(zip.constData() + offset), 0x04034B50u);
        EXPECT_EQ(qFromLittleEndian<quint32>(central + 16), MiniZip::crc32(entries.at(i).data));
        offsets.append(offset);
        // Steps over the fixed 46 bytes and the name. This is enough only while headers carry no
        // extra field or comment, which the total size above confirms.
        central += 46 + qFromLittleEndian<quint16>(central + 28);
    }
    // The first entry takes 30 + 5 + 5 = 40 bytes, so the second starts at 40.
    EXPECT_EQ(offsets, (QList<quint32>{0, 40}));
}

class SpreadsheetWorkbookTest : public TestSandbox {
protected:
    // The name is fixed, so a second call in the same test would overwrite the first workbook. The
    // file is flushed and closed when the QFile goes out of scope, before the caller passes the
    // path to unzip.
    QString save(const QByteArray &bytes)
    {
        const QString file = path(QStringLiteral("Receipts.xlsx"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }

    static QByteArray extract(const QString &zip, QString entry)
    {
        // unzip reads the name as a pattern: "[" must stand for itself.
        entry.replace(QLatin1Char('['), QStringLiteral("[[]"));
        return ExternalTools::runOrFail(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry}).standardOutput;
    }

    /// The cells of the sheet as an XML reader sees them: reference and text, row by row.
    static QList<QStringList> readCells(const QByteArray &sheet, QStringList *references)
    {
        // Rows, cells and texts arrive in document order: a row element opens a new list, a cell
        // adds its reference and a text element adds to the latest row. A text element before the
        // first row would have no list to go into.
        QXmlStreamReader reader(sheet);
        QList<QStringList> rows;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("row"))
                rows.append(QStringList());
            else if (reader.isStartElement() && reader.name() == QLatin1String("c"))
                references->append(reader.attributes().value(QLatin1String("r")).toString());
            else if (reader.isStartElement() && reader.name() == QLatin1String("t"))
                rows.last().append(reader.readElementText());
        }
        // The loop also ends at malformed XML, so without this check a broken sheet would look
        // like a short one.
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
        return rows;
    }
};

TEST_F(SpreadsheetWorkbookTest, WorkbookPassesUnzipAndReadsBack)
{
    // The cells cover quotes, commas, markup characters, a line feed and a literal "&amp;" that
    // must not be read back as "&". The last row has nine cells under three headers.
    const QList<QStringList> rows{
        {QStringLiteral("2026-03-01"), QStringLiteral("Bob's \"Caf\u00E9\", Main St"), QStringLiteral("12.50")},
        {QStringLiteral("2026-03-02"), QStringLiteral("A & <B>\nsecond line"), QStringLiteral("&amp;")},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
         QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("ninth")},
    };
    const QString file = save(SpreadsheetExport::xlsx(kHeaders, rows));
    // The -t option unpacks each entry and compares its CRC without writing files.
    const ExternalTools::Result test = ExternalTools::runOrFail(QStringLiteral("unzip"), {QStringLiteral("-t"), file});
    EXPECT_TRUE(test.standardOutput.contains("No errors detected")) << test.standardOutput.constData();

    const ExternalTools::Result listing = ExternalTools::runOrFail(QStringLiteral("unzip"), {QStringLiteral("-Z1"), file});
    // The order is checked as well as the names. There is no shared strings or styles part,
    // because the cells carry their text inline.
    EXPECT_EQ(listing.standardOutput, QByteArray("[Content_Types].xml\n_rels/.rels\nxl/workbook.xml\n"
                                                 "xl/_rels/workbook.xml.rels\nxl/worksheets/sheet1.xml\n"));
    // These parts do not depend on headers or rows, so their sizes are constant and any edit to
    // their text shows up here.
    const struct {
        const char *entry;
        int bytes;
    } fixedParts[] = {{"[Content_Types].xml", 558}, {"_rels/.rels", 296}, {"xl/workbook.xml", 286},
                      {"xl/_rels/workbook.xml.rels", 297}};
    for (const auto &part : fixedParts) {
        const QByteArray bytes = extract(file, QLatin1String(part.entry));
        EXPECT_EQ(bytes.size(), part.bytes) << part.entry;
        QXmlStreamReader reader(bytes);
        // Reading to the end is what finds malformed XML; the tokens themselves are not used.
        while (!reader.atEnd())
            reader.readNext();
        EXPECT_FALSE(reader.hasError()) << part.entry << ": " << reader.errorString().toStdString();
    }

    QStringList references;
    const QList<QStringList> cells = readCells(extract(file, QStringLiteral("xl/worksheets/sheet1.xml")), &references);
    QList<QStringList> expected{kHeaders};
    expected.append(rows);
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(references.first(), QStringLiteral("A1"));
    // Column index 8 is I, and three rows under the header end at row 4.
    EXPECT_EQ(references.last(), QStringLiteral("I4"));

    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        return; // LibreOffice is not installed here: the unzip and XML checks above stand in for it.
    const ExternalTools::Result converted = ExternalTools::runOrFail(
        QStringLiteral("soffice"), {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
                                    QStringLiteral("--outdir"), path(QStringLiteral("converted")), file});
    // The converter names its output after the workbook, with the new extension.
    QFile csv(path(QStringLiteral("converted/Receipts.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << converted.standardError.constData();
    const QByteArray text = csv.readAll();
    EXPECT_TRUE(text.startsWith("Date,Merchant,Total")) << text.constData();
    // The ninth cell lies beyond the headers' columns, so finding it shows that the long row was
    // not cut.
    EXPECT_TRUE(text.contains("ninth")) << text.constData();
}

TEST_F(SpreadsheetWorkbookTest, NoRowsGiveOnlyTheHeaderRow)
{
    const QByteArray sheet =
        extract(save(SpreadsheetExport::xlsx(kHeaders, {})), QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray start = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
                             "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    EXPECT_EQ(start.size(), 144);
    // Compared byte for byte. Headers are written as inline strings like other cells, and
    // xml:space="preserve" keeps outer blanks from being dropped by a reader.
    EXPECT_EQ(sheet, start
                         + "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Date</t></is></c>"
                           "<c r=\"B1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Merchant</t></is></c>"
                           "<c r=\"C1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Total</t></is></c></row>"
                           "</sheetData></worksheet>");
}

TEST_F(SpreadsheetWorkbookTest, CharactersXmlCannotHoldAreLeftOutOfCells)
{
    // These are the two halves of U+1F600, the character that stays whole in the pair case below,
    // so only the missing partner can be the reason for dropping them.
    const QChar highAlone(0xD83D), lowAlone(0xDE00);
    // Characters are removed, not replaced: the text on either side closes up, as in "x", a lone
    // half and "y" giving "xy".
    const struct {
        const char *name;
        QString cell;
        QString kept;
    } cases[] = {
        {"C0 controls", units({'a', 0x0, 'b', 0x1, 0x8, 'c', 0xB, 0xC, 'd', 0xE, 0x1F, 'e'}), QStringLiteral("abcde")},
        {"tab and line feed stay", QStringLiteral("a\tb\nc"), QStringLiteral("a\tb\nc")},
        {"a lone high surrogate", QStringLiteral("x") + highAlone + QStringLiteral("y"), QStringLiteral("xy")},
        {"a lone low surrogate", QStringLiteral("x") + lowAlone, QStringLiteral("x")},
        {"a pair stays", QStringLiteral("x\U0001F600y"), QStringLiteral("x\U0001F600y")},
        {"non-characters", units({'a', 0xFFFE, 'b', 0xFFFF}), QStringLiteral("ab")},
    };
    QList<QStringList> rows;
    QList<QStringList> expected{{QStringLiteral("Note")}};
    for (const auto &c : cases) {
        // Each case gets its own row, so the position of a mismatch tells which case failed.
        rows.append({c.cell});
        expected.append({c.kept});
    }
    const QString file = save(SpreadsheetExport::xlsx({QStringLiteral("Note")}, rows));
    EXPECT_TRUE(ExternalTools::runOrFail(QStringLiteral("unzip"), {QStringLiteral("-tq"), file}).ok());
    QStringList references;
    // The reader would report an error on a forbidden character, so this checks both that the XML
    // is well formed and that the remaining text is right.
    EXPECT_EQ(readCells(extract(file, QStringLiteral("xl/worksheets/sheet1.xml")), &references), expected);
}

} // namespace
