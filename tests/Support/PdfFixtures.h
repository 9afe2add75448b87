#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>

/// Small PDFs made at test time: drawn with QPdfWriter, encrypted with the qpdf program.
namespace PdfFixtures {

/// Writes a PDF of `pages` pages of `pointSize` (1/72 inch), each filled with `fill`. Adds a test failure
/// and returns false when it cannot be written.
bool writePdf(const QString &path, int pages, QSizeF pointSize = QSizeF(200, 100), QColor fill = Qt::red);

/// Encrypts `input` into `output` with the given user and owner passwords (qpdf --encrypt: AES-256, or
/// AES-128 with Latin-1 passwords when `keyLength` is 128) and checks with qpdf that the result requires a
/// password. Adds a test failure and returns false otherwise.
bool encrypt(const QString &input, const QString &output, const QString &userPassword, const QString &ownerPassword,
             int keyLength = 256);

} // namespace PdfFixtures
