/*
 * Reads and writes the main part of a .docx package, which is a ZIP archive of XML parts. Reading
 * checks the file's size, unpacks word/document.xml under a second limit and streams through its
 * XML to collect characters. Writing goes the other way: lines become paragraphs, tabs become
 * elements, and the result is packed with the two parts that tell a reader where the document is.
 * A text does not come back unchanged, because reading ends each paragraph with a line feed: "a"
 * is read back as "a" and a line feed.
 */
#include "Platform/Language/WordDocument.h"

#include "Platform/Core/Error.h"
#include "Platform/Language/Internal/ZipEntries.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Elements are matched by this URI and not by their prefix, so a `t` from another vocabulary, such
// as a formula's, adds nothing to the text.
const QString kWordNamespace = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// Never returns, so callers may go on after a failed check as if it had passed.
[[noreturn]] void fail(const QString &path, const QString &detail)
{
    throw Error(QStringLiteral("read"), path, QStringLiteral("read the Word document"), detail);
}

QString textOf(const QByteArray &xml, const QString &path)
{
    QXmlStreamReader reader(xml);
    QString text;
    // True between the start and end of a `t` element. A paragraph holding "a", a `br` and "b"
    // gives "a", line feed, "b", line feed.
    bool inText = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (reader.namespaceUri() != kWordNamespace)
                break;
            if (reader.name() == u"t")
                inText = true;
            else if (reader.name() == u"tab")
                text.append(QLatin1Char('\t'));
            else if (reader.name() == u"br" || reader.name() == u"cr")
                text.append(QLatin1Char('\n'));
            break;
        case QXmlStreamReader::EndElement:
            if (reader.namespaceUri() != kWordNamespace)
                break;
            if (reader.name() == u"t")
                inText = false;
            else if (reader.name() == u"p")
                text.append(QLatin1Char('\n'));
            break;
        // Characters outside `t`, such as indentation between elements or a field's instructions,
        // are not document text.
        case QXmlStreamReader::Characters:
            if (inText)
                text.append(reader.text());
            break;
        default:
            break;
        }
    }
    // An XML error also ends the loop, so it has to be asked for here; otherwise a damaged
    // document would pass as a shorter one.
    if (reader.hasError())
        fail(path, QStringLiteral("word/document.xml is not well-formed: %1").arg(reader.errorString()));
    return text;
}

/// The characters XML 1.0 allows, with everything else left out.
QString xmlSafe(const QString &line)
{
    QString safe;
    safe.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // A valid pair is copied whole and its low half skipped by the increment; a half that
        // reaches the next branch is alone and is dropped.
        if (c.isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) {
            safe.append(c);
            safe.append(line.at(++i));
        } else if (c.isSurrogate() || (c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() >= 0xFFFE) {
            continue;
        } else {
            safe.append(c);
        }
    }
    return safe;
}

QByteArray documentXml(const QString &text)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument(QStringLiteral("1.0"), true);
    // Declared before the root element is opened, so the declaration lands on that element and the
    // parts below share the prefix `w`.
    writer.writeNamespace(kWordNamespace, QStringLiteral("w"));
    writer.writeStartElement(kWordNamespace, QStringLiteral("document"));
    writer.writeStartElement(kWordNamespace, QStringLiteral("body"));
    // Works on a copy, since `replace` changes its string. "a", CR LF, CR LF, "b" splits into "a",
    // "" and "b", and the empty line becomes an empty paragraph.
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        writer.writeStartElement(kWordNamespace, QStringLiteral("p"));
        const QString safe = xmlSafe(line);
        if (!safe.isEmpty()) {
            writer.writeStartElement(kWordNamespace, QStringLiteral("r"));
            // Each gap between two pieces stands for one tab. A tab followed by "a" splits into ""
            // and "a": the empty piece writes nothing, then come a `tab` element and the text "a".
            const QStringList runs = safe.split(QLatin1Char('\t'));
            for (qsizetype i = 0; i < runs.size(); ++i) {
                if (i > 0)
                    writer.writeEmptyElement(kWordNamespace, QStringLiteral("tab"));
                if (runs[i].isEmpty())
                    continue;
                writer.writeStartElement(kWordNamespace, QStringLiteral("t"));
                // Without this attribute, Word may drop spaces at the start or end of the piece.
                writer.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                writer.writeCharacters(runs[i]);
                writer.writeEndElement();
            }
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

} // namespace

QString WordDocument::readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    // Checked before `readAll`, so an oversized file is refused without being loaded into memory.
    if (file.size() > kMaxFileBytes)
        fail(path, QStringLiteral("the file is larger than %1 bytes").arg(kMaxFileBytes));
    const QByteArray archive = file.readAll();
    // `readAll` has no failure result of its own; a short count is the sign that reading broke
    // off.
    if (archive.size() != file.size())
        fail(path, file.errorString());
    return textOf(ZipEntries::read(archive, QStringLiteral("word/document.xml"), kMaxDocumentBytes, path), path);
}

QByteArray WordDocument::documentBytes(const QString &text)
{
    // Gives the type of each part: by extension for the relationships, by name for the document
    // itself. The part name must match the archive entry written below.
    const QByteArray contentTypes = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>");
    // The package's entry point: a reader follows this relationship to the main document, so its
    // target must match the entry's name too.
    const QByteArray relationships = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/>"
        "</Relationships>");
    return ZipEntries::write({{QStringLiteral("[Content_Types].xml"), contentTypes},
                              {QStringLiteral("_rels/.rels"), relationships},
                              {QStringLiteral("word/document.xml"), documentXml(text)}});
}
