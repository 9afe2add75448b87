#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

/// Small PDFs made at test time: drawn with QPdfWriter, or built object by object (independent of the code
/// under test) when a test needs rotation, an outline, form fields or text; encrypted with qpdf's library.
namespace PdfFixtures {

/// Writes a PDF of `pages` pages of `pointSize` (1/72 inch), each filled with `fill`. Adds a test failure
/// and returns false when it cannot be written.
bool writePdf(const QString &path, int pages, QSizeF pointSize = QSizeF(200, 100), QColor fill = Qt::red);

/// Encrypts `input` into `output` with the given user and owner passwords through qpdf's library (AES-256,
/// or AES-128 with Latin-1 passwords when `keyLength` is 128) and checks with the qpdf program that the
/// result requires a password (or, with an empty user password, that it is encrypted yet opens without
/// one). Adds a test failure and returns false otherwise.
bool encrypt(const QString &input, const QString &output, const QString &userPassword, const QString &ownerPassword,
             int keyLength = 256);

/// One page of a built PDF: `text` in Helvetica near its bottom-left corner and a red square filling its
/// top-left quarter (so a rendering shows which way is up); nothing else is painted.
struct Page {
    Page(QString text = QString(), QSizeF size = QSizeF(200, 100), std::optional<int> rotate = std::nullopt)
        : text(std::move(text)), size(size), rotate(rotate)
    {
    }

    QString text;
    QSizeF size;
    /// The page's own /Rotate, when set.
    std::optional<int> rotate;
    /// A text-field widget annotation on the page (and the field in the document's form).
    bool formField = false;
    /// The damage of a broken file: the page tree's entry in this page's place names an object the file
    /// does not have, and nothing of the page is written.
    bool missing = false;
};

/// One outline entry: it points at the top-left corner of page `page` (from 0), or nowhere when `page` is -1.
struct Bookmark {
    Bookmark(QString title, int page = -1, QList<Bookmark> children = {})
        : title(std::move(title)), page(page), children(std::move(children))
    {
    }

    QString title;
    int page;
    QList<Bookmark> children;
};

struct Document {
    Document(QList<Page> pages = {}) : pages(std::move(pages)) {}

    QList<Page> pages;
    /// /Rotate on the page tree, which pages without their own inherit.
    std::optional<int> inheritedRotate;
    QList<Bookmark> outline;
    /// The document information title, when not empty.
    QString title;
};

/// Pages of the default size, one per text.
Document textPages(const QStringList &texts);

/// Writes `document` object by object, with a correct cross-reference table, and checks it with
/// `qpdf --check` (unless a page is `missing` on purpose). Adds a test failure and returns false when either
/// fails.
bool writeDocument(const QString &path, const Document &document);

/// `pdftotext -layout` of the file, each page's lines trimmed and joined by spaces, one entry per page.
QStringList pageTexts(const QString &path, const QString &password = QString());

/// The page count `qpdf --show-npages` reports; -1 when qpdf fails.
int qpdfPageCount(const QString &path, const QString &password = QString());

/// Whether `qpdf --check` finds the file sound (exit 0, no warnings); adds a test failure with qpdf's
/// report when it does not.
bool qpdfCheck(const QString &path, const QString &password = QString());

/// The rotation pdfinfo reports for each page, in page order.
QList<int> pageRotations(const QString &path);

/// SHA-256 of the file's bytes; empty when it cannot be read. For checking that a source never changes.
QByteArray digestOf(const QString &path);

/// Page `page` (from 1) as pdftoppm renders it at `dpi`; a null image (and a test failure) when it cannot.
QImage renderedPage(const QString &path, int page, int dpi = 72);

} // namespace PdfFixtures
