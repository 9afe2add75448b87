#pragma once

// Words and their boxes as pdftotext -bbox reads them from a PDF, for checking where text landed.

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace PdfTextBoxes {

struct Word {
    QString text;
    /// In points, origin at the top-left corner of the page as shown (its rotation applied).
    QRectF box;
};

struct Page {
    /// As shown.
    QSizeF size;
    QList<Word> words;

    /// The words joined by single spaces.
    QString text() const;
    /// The smallest rectangle holding every word; empty without words.
    QRectF bounds() const;
};

/// Every page of the file; adds a test failure and returns nothing when pdftotext fails.
QList<Page> read(const QString &path);

} // namespace PdfTextBoxes
