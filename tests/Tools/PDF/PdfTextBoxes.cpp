/*
 * Runs pdftotext in its bounding-box mode and turns the XML it prints into pages of words with
 * their rectangles, which the Page methods then join into text or one enclosing box.
 */
#include "PdfTextBoxes.h"

#include "Support/ExternalTools.h"

#include <QXmlStreamReader>

namespace PdfTextBoxes {

QString Page::text() const
{
    QStringList texts;
    for (const Word &word : words)
        texts.append(word.text);
    return texts.join(QLatin1Char(' '));
}

QRectF Page::bounds() const
{
    QRectF united;
    // The first word's box replaces the null starting rectangle, so the origin is not drawn into
    // the union.
    for (const Word &word : words)
        united = united.isNull() ? word.box : united.united(word.box);
    return united;
}

QList<Page> read(const QString &path)
{
    const auto result = ExternalTools::runOrFail(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QList<Page> pages;
    QXmlStreamReader xml(result.standardOutput);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        const auto number = [&attributes](const char *name) { return attributes.value(QLatin1String(name)).toDouble(); };
        if (xml.name() == QLatin1String("page")) {
            pages.append(Page{QSizeF(number("width"), number("height")), {}});
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            // The word's attributes are turned into a box first, because readElementText() below
            // moves the reader on to the closing tag.
            const QRectF box(QPointF(number("xMin"), number("yMin")), QPointF(number("xMax"), number("yMax")));
            pages.last().words.append(Word{xml.readElementText(), box});
        }
    }
    return pages;
}

} // namespace PdfTextBoxes
