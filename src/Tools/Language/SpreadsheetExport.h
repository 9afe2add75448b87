#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

/// A table of strings (a header row and data rows, each written with as many cells as it has) as CSV text or
/// as a minimal Office Open XML workbook with one sheet, "Receipts", of inline-string cells. The caller writes
/// the result to disk. Pure; any thread.
namespace SpreadsheetExport {

/// Comma-separated lines, each ending with one line feed; a cell holding a comma, a double quote or a line
/// feed is quoted with its double quotes doubled.
QString csv(const QStringList &headers, const QList<QStringList> &rows);

/// The bytes of a complete .xlsx file: five stored parts in a ZIP archive. Characters XML cannot hold
/// (control characters other than tab, line feed and carriage return, lone surrogates, U+FFFE and U+FFFF) are
/// left out of the cells, so the sheet is always well-formed.
QByteArray xlsx(const QStringList &headers, const QList<QStringList> &rows);

/// `cell` made safe to open in a spreadsheet program: a text that starts with "=", "+", "-", "@", a tab or a
/// carriage return and is not a plain number gets a leading apostrophe, so it is never read as a formula
/// ("=1+1" gives "'=1+1", "-12.50" stays). Everything else unchanged.
QString formulaSafe(const QString &cell);

/// `text` with &, <, > and " written as the predefined entity references; everything else unchanged.
QString xmlEscape(const QString &text);

/// The letters of the zero-based column `index`: A … Z, AA … ZZ, AAA …
QString columnLetter(int index);

} // namespace SpreadsheetExport
