/*
 * Writes a table either as CSV text or as a zipped workbook. For the workbook, fixed XML parts are
 * joined by one generated sheet, whose cells are first stripped of forbidden characters, then
 * escaped, then wrapped in row markup, and `MiniZip::archive` packs the result. `formulaSafe`
 * stands apart: neither `csv` nor `xlsx` calls it, so a caller that wants its effect applies it to
 * the cells beforehand.
 */
#include "Tools/Language/SpreadsheetExport.h"

#include "Tools/Language/MiniZip.h"

#include <QLocale>

#include <algorithm>

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The part names here have to match the entry names in `xlsx`, apart from the leading slash, or
// the parts are not given their types.
const char kContentTypes[] =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "</Types>";

const char kPackageRelationships[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/>"
    "</Relationships>";

// The sheet's r:id is resolved through `kWorkbookRelationships`, where the same rId1 points to the
// worksheet part; the two must change together.
const char kWorkbook[] =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Receipts\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
    "</workbook>";

const char kWorkbookRelationships[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "</Relationships>";

const char kSheetStart[] =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
const char kSheetEnd[] = "</sheetData></worksheet>";

QByteArray part(const char *root)
{
    return QByteArray(kDeclaration) + root;
}

QString escapeCSV(const QString &value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n')))
        return value;
    // The replacement works in place, hence the copy of `value`. The cell 5" pipe, steel becomes
    // "5"" pipe, steel".
    return QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

/// `text` without the characters XML 1.0 cannot hold: C0 controls other than tab, line feed and carriage
/// return, surrogates that are not part of a pair, and the non-characters U+FFFE and U+FFFF. Kept, they make
/// the whole sheet unreadable.
QString xmlCharacters(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid pair is copied whole and the index moved past its second half, so any surrogate
        // that reaches the test below is unpaired.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept.append(c);
            kept.append(text.at(++i));
            continue;
        }
        const char16_t unit = c.unicode();
        const bool allowedControl = unit == u'\t' || unit == u'\n' || unit == u'\r';
        if ((unit < 0x20 && !allowedControl) || c.isSurrogate() || unit == 0xFFFE || unit == 0xFFFF)
            continue;
        kept.append(c);
    }
    return kept;
}

QString rowXML(int index, const QStringList &cells)
{
    const QString number = QString::number(index);
    QString xml = QStringLiteral("<row r=\"%1\">").arg(number);
    for (int i = 0; i < cells.size(); ++i) {
        // Column 1 of row 3 gets the reference "B3". The cell's text is appended after `arg` has
        // run, so a "%1" inside a cell stays as typed. The preserve attribute keeps leading and
        // trailing spaces.
        xml += QStringLiteral("<c r=\"%1%2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">")
                   .arg(SpreadsheetExport::columnLetter(i), number)
               + SpreadsheetExport::xmlEscape(xmlCharacters(cells.at(i))) + QStringLiteral("</t></is></c>");
    }
    return xml + QStringLiteral("</row>");
}

QString sheetXML(const QStringList &headers, const QList<QStringList> &rows)
{
    QString xml = QString::fromLatin1(kDeclaration) + QString::fromLatin1(kSheetStart) + rowXML(1, headers);
    // Sheet rows count from 1 and the header takes the first, so `rows.at(0)` becomes row 2.
    for (int i = 0; i < rows.size(); ++i)
        xml += rowXML(i + 2, rows.at(i));
    return xml + QString::fromLatin1(kSheetEnd);
}

} // namespace

namespace SpreadsheetExport {

QString formulaSafe(const QString &cell)
{
    static const QString triggers = QStringLiteral("=+-@\t\r");
    // The empty test must come first, because `front` needs at least one character.
    if (cell.isEmpty() || !triggers.contains(cell.front()))
        return cell;
    bool isNumber = false;
    // The C locale makes the outcome independent of the user's settings. "-12.50" parses and stays
    // as it is, while "+1-2" does not parse and becomes "'+1-2".
    QLocale::c().toDouble(cell, &isNumber);
    return isNumber ? cell : QLatin1Char('\'') + cell;
}

QString csv(const QStringList &headers, const QList<QStringList> &rows)
{
    // Empty cells keep their place: {"a", "", "b"} gives "a,,b" and a line feed.
    const auto line = [](const QStringList &cells) {
        QStringList escaped;
        for (const QString &cell : cells)
            escaped.append(escapeCSV(cell));
        return escaped.join(QLatin1Char(',')) + QLatin1Char('\n');
    };
    QString text = line(headers);
    for (const QStringList &row : rows)
        text += line(row);
    return text;
}

QByteArray xlsx(const QStringList &headers, const QList<QStringList> &rows)
{
    // These names are the paths that the content types and relationships refer to, so renaming a
    // part means changing those constants too.
    return MiniZip::archive({
        {QStringLiteral("[Content_Types].xml"), part(kContentTypes)},
        {QStringLiteral("_rels/.rels"), part(kPackageRelationships)},
        {QStringLiteral("xl/workbook.xml"), part(kWorkbook)},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), part(kWorkbookRelationships)},
        {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXML(headers, rows).toUtf8()},
    });
}

QString xmlEscape(const QString &text)
{
    QString escaped = text;
    // The ampersand goes first; replaced later, it would also hit the entities just written and
    // turn "&lt;" into "&amp;lt;".
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    escaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return escaped;
}

QString columnLetter(int index)
{
    QString letters;
    // A negative index is treated as 0 and gives "A".
    int rest = std::max(index, 0);
    while (true) {
        letters.prepend(QLatin1Char(char('A' + rest % 26)));
        if (rest <= 25)
            break;
        // Letters come out last to first. The extra 1 is taken off because there is no zero
        // letter: 27 gives "B" and leaves 27 / 26 - 1 = 0, which gives "A", so "AB"; 702 leaves
        // 26, then 0, so "AAA".
        rest = rest / 26 - 1;
    }
    return letters;
}

} // namespace SpreadsheetExport
