/*
 * Builds a minimal PDF by hand, joining numbered objects, a cross-reference table and a trailer,
 * and finds its link again in a processed copy. The table depends on exact byte positions, so they
 * are recorded while the objects are appended.
 */
#include "PdfLinkFixture.h"

#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"

#include <QFile>
#include <QList>

#include <gtest/gtest.h>

namespace PdfLinkFixture {

bool write(const QString &path, QSizeF size)
{
    const QByteArray w = QByteArray::number(size.width());
    const QByteArray h = QByteArray::number(size.height());
    // The band is 40 points high and centred: on a 792 point page it runs from 376 to 416, the
    // same span as the link's /Rect.
    const QByteArray content = "0.5 g 0 " + QByteArray::number(size.height() / 2 - 20) + " " + w + " 40 re f\n";
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h +
            "] /Resources << >> /Contents 4 0 R /Annots [5 0 R] >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Annot /Subtype /Link /Rect [0 " + QByteArray::number(size.height() / 2 - 20) + " " + w + " " +
            QByteArray::number(size.height() / 2 + 20) + "] /Border [0 0 0] /A << /S /URI /URI (" + kUri +
            ") >> >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype index = 0; index < objects.size(); ++index) {
        // Taken before the object is appended, since the table must point at its first byte.
        offsets.append(pdf.size());
        pdf += QByteArray::number(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the head of the free list, hence one entry more than there are objects.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Padding to ten digits keeps each entry at the 20 bytes the format requires.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return false;
    }
    file.close();
    return PdfFixtures::qpdfCheck(path);
}

bool hasLink(const QString &path)
{
    // --qdf uncompresses the file and object streams are turned off, so a plain text search can
    // see the annotation.
    const auto expanded = ExternalTools::runOrFail(
        QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), path, QStringLiteral("-")});
    const QByteArray &text = expanded.standardOutput;
    return text.contains("/Subtype /Link") && text.contains(QByteArray("/URI (") + kUri + ")");
}

} // namespace PdfLinkFixture
