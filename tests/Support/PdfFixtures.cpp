/*
 * Makes PDF files for tests and reads them back with independent programs. Plain pages come from
 * Qt and encryption from the qpdf library, while writeDocument() composes the PDF syntax itself,
 * to control outlines, rotation, form fields and damage exactly. It does so through ObjectWriter,
 * which hands out object numbers first and takes the bodies later, because PDF objects refer to
 * each other in both directions. The reading functions run the qpdf and Poppler tools, so results
 * are not judged by the code that made them.
 */
#include "Support/PdfFixtures.h"

#include "Support/ExternalTools.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <functional>

namespace PdfFixtures {

bool writePdf(const QString &path, int pages, QSizeF pointSize, QColor fill)
{
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point, so a rectangle of `pointSize` covers the
    // page exactly, given the empty margins.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(pointSize, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return false;
    }
    for (int page = 0; page < pages; ++page) {
        // Painting starts on a first page, so newPage() is needed only between pages.
        if (page > 0)
            writer.newPage();
        painter.fillRect(QRectF(QPointF(0, 0), pointSize), fill);
    }
    painter.end();
    return true;
}

bool encrypt(const QString &input, const QString &output, const QString &userPassword, const QString &ownerPassword,
             int keyLength)
{
    // The passwords go to qpdf's library, never onto a command line.
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // `input` and `output` must be different files: QPDF fetches objects from the input while
        // the writer is writing.
        pdf.processFile(QFile::encodeName(input).constData());
        QPDFWriter writer(pdf, QFile::encodeName(output).constData());
        // 128 selects revision 4 with AES; any other value gives revision 6, which uses 256-bit
        // keys. Revision 6 takes passwords as UTF-8, while the 128-bit branch passes Latin-1, so
        // its passwords must keep to those characters. All permissions are granted in both.
        if (keyLength == 128) {
            const QByteArray user = userPassword.toLatin1();
            const QByteArray owner = ownerPassword.toLatin1();
            writer.setR4EncryptionParametersInsecure(user.constData(), owner.constData(), true, true, true, true, true,
                                                     true, qpdf_r3p_full, true, true);
        } else {
            const QByteArray user = userPassword.toUtf8();
            const QByteArray owner = ownerPassword.toUtf8();
            writer.setR6EncryptionParameters(user.constData(), owner.constData(), true, true, true, true, true, true,
                                             qpdf_r3p_full, true);
        }
        writer.write();
    } catch (const std::exception &error) {
        ADD_FAILURE() << "cannot encrypt " << input.toStdString() << ": " << error.what();
        return false;
    }
    // qpdf --requires-password exits with 0 when the file needs a password to open; --is-encrypted with 0
    // when it is encrypted at all.
    if (ExternalTools::run(QStringLiteral("qpdf"), {QStringLiteral("--is-encrypted"), output}).exitCode != 0) {
        ADD_FAILURE() << output.toStdString() << " is not encrypted";
        return false;
    }
    const bool needsPassword =
        ExternalTools::run(QStringLiteral("qpdf"), {QStringLiteral("--requires-password"), output}).exitCode == 0;
    // A password must be needed exactly when a user password was given. With only an owner
    // password the file is encrypted yet opens without one, so "needs one" together with an empty
    // user password is an error, and so is the reverse.
    if (needsPassword == userPassword.isEmpty()) {
        ADD_FAILURE() << output.toStdString() << (needsPassword ? " requires" : " does not require") << " a password";
        return false;
    }
    return true;
}

namespace {

// Backslashes are escaped first; otherwise those added before the parentheses would be doubled.
// "a(b" becomes "(a\(b)". Text must fit Latin-1, as other characters are lost.
QByteArray pdfString(const QString &text)
{
    QByteArray escaped = text.toLatin1();
    escaped.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    return '(' + escaped + ')';
}

// Fixed notation, because PDF numbers may not have an exponent: 595.276 gives "595.28".
QByteArray num(double value)
{
    return QByteArray::number(value, 'f', 2);
}

QByteArray ref(int object)
{
    return QByteArray::number(object) + " 0 R";
}

// Collects numbered objects and lays them out with a cross-reference table.
class ObjectWriter {
public:
    // Numbers start at 1, as object 0 heads the list of free entries in the cross-reference table.
    // This is why set() subtracts one, and it must be given a number from here.
    int reserve() { m_objects.append(QByteArray()); return int(m_objects.size()); }
    void set(int object, QByteArray body) { m_objects[object - 1] = std::move(body); }
    static QByteArray stream(const QByteArray &data)
    {
        // The length counts the data alone, without the line break before "endstream".
        return "<< /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
    }
    // Call this once every reserved object has its body. An `info` of 0 leaves the entry out of
    // the trailer.
    QByteArray bytes(int root, int info) const
    {
        QByteArray out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        QList<qsizetype> offsets;
        for (qsizetype i = 0; i < m_objects.size(); ++i) {
            // Taken before the object is appended, so it is the position of its "N 0 obj" line,
            // which readers jump to.
            offsets.append(out.size());
            out += QByteArray::number(i + 1) + " 0 obj\n" + m_objects[i] + "\nendobj\n";
        }
        const qsizetype xref = out.size();
        // The count includes entry 0, so three objects give "0 4". Each entry must be exactly 20
        // bytes, hence the zero padding below and the space before the line break.
        out += "xref\n0 " + QByteArray::number(m_objects.size() + 1) + "\n0000000000 65535 f \n";
        for (const qsizetype offset : offsets)
            out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<< /Size " + QByteArray::number(m_objects.size() + 1) + " /Root " + ref(root);
        if (info > 0)
            out += " /Info " + ref(info);
        out += " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return out;
    }

private:
    QList<QByteArray> m_objects;
};

// Writes the entries of one outline level under `parent`; returns their object numbers.
QList<int> writeOutline(ObjectWriter &objects, const QList<Bookmark> &entries, int parent, const QList<int> &pageObjects,
                        const QList<QSizeF> &pageSizes)
{
    // All siblings get their numbers before any body is written, so an entry can name the one
    // after it as /Next.
    QList<int> numbers;
    for (qsizetype i = 0; i < entries.size(); ++i)
        numbers.append(objects.reserve());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Bookmark &entry = entries[i];
        QByteArray body = "<< /Title " + pdfString(entry.title) + " /Parent " + ref(parent);
        if (i > 0)
            body += " /Prev " + ref(numbers[i - 1]);
        if (i + 1 < entries.size())
            body += " /Next " + ref(numbers[i + 1]);
        // A negative page makes a bookmark without a target. Otherwise it indexes the pages really
        // written, among which a missing page has no place, and must be within them. The target is
        // the top left corner, and null keeps the reader's zoom.
        if (entry.page >= 0)
            body += " /Dest [" + ref(pageObjects[entry.page]) + " /XYZ 0 " + num(pageSizes[entry.page].height()) +
                    " null]";
        // The recursion writes the whole subtree and returns only its direct children, whose first
        // and last are linked here. An entry without children gets an empty list and no links.
        const QList<int> children = writeOutline(objects, entry.children, numbers[i], pageObjects, pageSizes);
        if (!children.isEmpty())
            body += " /First " + ref(children.first()) + " /Last " + ref(children.last()) + " /Count " +
                    QByteArray::number(children.size());
        objects.set(numbers[i], body + " >>");
    }
    return numbers;
}

} // namespace

Document textPages(const QStringList &texts)
{
    Document document;
    for (const QString &text : texts)
        document.pages.append(Page{text});
    return document;
}

bool writeDocument(const QString &path, const Document &document)
{
    ObjectWriter objects;
    // These get numbers 1 to 3, so the first page written is object 4 and its content object 5.
    // The catalog's body is set near the end, once outline and fields are known.
    const int catalog = objects.reserve();
    const int pageTree = objects.reserve();
    const int font = objects.reserve();
    // Helvetica is one of the standard PDF fonts, so nothing is embedded. The encoding matches the
    // Latin-1 bytes from pdfString() for printable characters.
    objects.set(font, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");

    QList<int> pageObjects;
    QList<QSizeF> pageSizes;
    QList<int> fields;
    QByteArray kids;
    bool damaged = false;
    for (const Page &page : document.pages) {
        if (page.missing) {
            // An object number the file never defines.
            kids += "9999 0 R ";
            damaged = true;
            continue;
        }
        const int pageObject = objects.reserve();
        const int content = objects.reserve();
        const double w = page.size.width();
        const double h = page.size.height();
        // PDF counts from the bottom left, so the red box fills the top left quarter: "0 50 100 50
        // re" on a page of 200 by 100. Its corner shows how a rendered page was turned.
        const QByteArray drawing = "1 0 0 rg 0 " + num(h / 2) + ' ' + num(w / 2) + ' ' + num(h / 2) + " re f\n" +
                                   "0 0 0 rg BT /F1 12 Tf 8 8 Td " + pdfString(page.text) + " Tj ET";
        objects.set(content, ObjectWriter::stream(drawing));
        QByteArray body = "<< /Type /Page /Parent " + ref(pageTree) + " /MediaBox [0 0 " + num(w) + ' ' + num(h) +
                          "] /Resources << /Font << /F1 " + ref(font) + " >> >> /Contents " + ref(content);
        // Without a value of its own the page inherits /Rotate from the page tree; an explicit 0
        // overrides that.
        if (page.rotate)
            body += " /Rotate " + QByteArray::number(*page.rotate);
        if (page.formField) {
            // One object serves as both field and annotation, so it is listed in the page's
            // /Annots and in the form's /Fields. The running number keeps field names distinct:
            // field1, field2.
            const int widget = objects.reserve();
            objects.set(widget, "<< /Type /Annot /Subtype /Widget /FT /Tx /T " +
                                    pdfString(QStringLiteral("field%1").arg(fields.size() + 1)) + " /Rect [8 30 " +
                                    num(w - 8) + " 50] /F 4 /P " + ref(pageObject) + " >>");
            fields.append(widget);
            body += " /Annots [" + ref(widget) + ']';
        }
        objects.set(pageObject, body + " >>");
        pageObjects.append(pageObject);
        pageSizes.append(page.size);
        kids += ref(pageObject) + ' ';
    }
    // Missing pages are counted too, so the tree claims a page that cannot be found.
    QByteArray tree = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(document.pages.size());
    if (document.inheritedRotate)
        tree += " /Rotate " + QByteArray::number(*document.inheritedRotate);
    objects.set(pageTree, tree + " >>");

    QByteArray root = "<< /Type /Catalog /Pages " + ref(pageTree);
    if (!document.outline.isEmpty()) {
        // Comes after the page loop because bookmarks need the page objects. The outline is not
        // empty here, so first() and last() below are valid.
        const int outlines = objects.reserve();
        const QList<int> top = writeOutline(objects, document.outline, outlines, pageObjects, pageSizes);
        objects.set(outlines, "<< /Type /Outlines /First " + ref(top.first()) + " /Last " + ref(top.last()) +
                                  " /Count " + QByteArray::number(top.size()) + " >>");
        root += " /Outlines " + ref(outlines) + " /PageMode /UseOutlines";
    }
    if (!fields.isEmpty()) {
        QByteArray list;
        for (const int field : fields)
            list += ref(field) + ' ';
        root += " /AcroForm << /Fields [" + list + "] >>";
    }
    objects.set(catalog, root + " >>");
    int info = 0;
    if (!document.title.isEmpty()) {
        info = objects.reserve();
        objects.set(info, "<< /Title " + pdfString(document.title) + " >>");
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(objects.bytes(catalog, info)) < 0) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return false;
    }
    // Closing writes out what is still buffered, which qpdf, a separate process, has to see.
    file.close();
    // A deliberately damaged file is not checked, as the check would report the very damage that
    // was asked for.
    return damaged || qpdfCheck(path);
}

namespace {

QStringList withPassword(QStringList arguments, const QString &password)
{
    if (!password.isEmpty())
        arguments.prepend(QStringLiteral("--password=") + password); // tests only: the oracle needs it
    return arguments;
}

} // namespace

QStringList pageTexts(const QString &path, const QString &password)
{
    QStringList arguments{QStringLiteral("-layout"), path, QStringLiteral("-")};
    if (!password.isEmpty())
        arguments = QStringList{QStringLiteral("-upw"), password} + arguments;
    const ExternalTools::Result result = ExternalTools::runOrFail(QStringLiteral("pdftotext"), arguments);
    // pdftotext ends each page with a form feed, so two pages give "A\fB\f" and an empty third
    // piece. Only one piece is dropped, so a blank last page still counts. The split must come
    // before simplified(), which would turn form feeds into spaces.
    QStringList pages = QString::fromUtf8(result.standardOutput).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString &page : pages)
        page = page.simplified();
    return pages;
}

int qpdfPageCount(const QString &path, const QString &password)
{
    const ExternalTools::Result result =
        ExternalTools::run(QStringLiteral("qpdf"), withPassword({QStringLiteral("--show-npages"), path}, password));
    bool ok = false;
    const int count = QString::fromUtf8(result.standardOutput).trimmed().toInt(&ok);
    // Gives -1 when qpdf fails or prints no number, and leaves it to the caller whether that is an
    // error.
    return result.ok() && ok ? count : -1;
}

QList<int> pageRotations(const QString &path)
{
    const int pages = qpdfPageCount(path);
    // With a page range pdfinfo prints a numbered line per page, such as "Page    2 rot:   90",
    // which yields 90.
    const QString info = QString::fromUtf8(
        ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                            QStringLiteral("-l"), QString::number(pages), path})
            .standardOutput);
    QList<int> rotations;
    const QRegularExpression line(QStringLiteral("Page\\s+\\d+ rot:\\s+(\\d+)"));
    for (auto match = line.globalMatch(info); match.hasNext();)
        rotations.append(match.next().captured(1).toInt());
    return rotations;
}

QByteArray digestOf(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which cannot equal a real digest of 32 bytes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

bool qpdfCheck(const QString &path, const QString &password)
{
    const ExternalTools::Result result =
        ExternalTools::run(QStringLiteral("qpdf"), withPassword({QStringLiteral("--check"), path}, password));
    if (!result.ok())
        ADD_FAILURE() << "qpdf --check " << path.toStdString() << ":\n"
                      << result.standardOutput.toStdString() << result.standardError.toStdString();
    return result.ok();
}

QImage renderedPage(const QString &path, int page, int dpi)
{
    // The picture is written beside the PDF, so that folder must be writable. `page` counts from
    // 1. "-singlefile" makes pdftoppm add only ".png" to the prefix, without a page number, so the
    // name is known here.
    const QString prefix = path + QStringLiteral("-rendered-%1").arg(page);
    const QString number = QString::number(page);
    if (!ExternalTools::runOrFail(QStringLiteral("pdftoppm"),
                                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), number,
                                   QStringLiteral("-l"), number, QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                   path, prefix})
             .ok())
        return {};
    QImage image(prefix + QStringLiteral(".png"));
    if (image.isNull())
        ADD_FAILURE() << "pdftoppm wrote no image for " << path.toStdString();
    return image;
}

} // namespace PdfFixtures
