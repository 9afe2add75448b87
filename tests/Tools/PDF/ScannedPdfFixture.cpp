#include "ScannedPdfFixture.h"

#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTransform>

#include <algorithm>

#include <gtest/gtest.h>

namespace ScannedPdfFixture {

namespace {

constexpr double kScale = 200.0 / 72.0;

QImage scan(const Page &page)
{
    const QSize pixels = (page.size * kScale).toSize();
    QImage image(pixels, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(36 * kScale));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 0, pixels.width(), pixels.height() / 2.0), Qt::AlignCenter, page.lines.join('\n'));
    painter.end();
    if (page.grain) {
        QRandomGenerator random(7);
        for (int y = 0; y < image.height(); ++y) {
            uchar *row = image.scanLine(y);
            for (int x = 0; x < image.width(); ++x)
                row[x] = uchar(std::clamp(int(row[x]) - int(random.bounded(40)), 0, 255));
        }
    }
    return page.turned ? image.transformed(QTransform().rotate(-90)) : image;
}

} // namespace

bool write(const QString &path, const QList<Page> &pages)
{
    const QString unturned = path + QStringLiteral(".plain.pdf");
    {
        QPdfWriter writer(unturned);
        writer.setResolution(72);
        QPainter painter;
        for (qsizetype index = 0; index < pages.size(); ++index) {
            const Page &page = pages[index];
            const QSizeF stored = page.turned ? page.size.transposed() : page.size;
            writer.setPageLayout(QPageLayout(QPageSize(stored, QPageSize::Point), QPageLayout::Portrait,
                                             QMarginsF(), QPageLayout::Point, QMarginsF()));
            if (index == 0) {
                if (!painter.begin(&writer)) {
                    ADD_FAILURE() << "cannot draw " << path.toStdString();
                    return false;
                }
            } else {
                writer.newPage();
            }
            painter.drawImage(QRectF(QPointF(0, 0), stored), scan(page));
        }
        painter.end();
    }
    QStringList arguments{unturned, path};
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (pages[index].turned)
            arguments.append(QStringLiteral("--rotate=+90:%1").arg(index + 1));
    }
    const bool written = ExternalTools::runOrFail(QStringLiteral("qpdf"), arguments).ok();
    QFile::remove(unturned);
    return written && PdfFixtures::qpdfCheck(path);
}

QByteArray pageContents(const QString &path, int index)
{
    const auto result = ExternalTools::runOrFail(
        QStringLiteral("qpdf"), {QStringLiteral("--json=2"), QStringLiteral("--json-key=pages"), QStringLiteral("--json-key=qpdf"),
                                 QStringLiteral("--decode-level=generalized"), QStringLiteral("--json-stream-data=inline"), path});
    const QJsonObject json = QJsonDocument::fromJson(result.standardOutput).object();
    const QJsonArray pages = json.value(QStringLiteral("pages")).toArray();
    if (index >= pages.size()) {
        ADD_FAILURE() << "no page " << index << " in " << path.toStdString();
        return {};
    }
    const QJsonObject objects = json.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    QByteArray contents;
    for (const QJsonValue reference : pages.at(index).toObject().value(QStringLiteral("contents")).toArray()) {
        const QJsonObject stream =
            objects.value(QStringLiteral("obj:") + reference.toString()).toObject().value(QStringLiteral("stream")).toObject();
        contents += QByteArray::fromBase64(stream.value(QStringLiteral("data")).toString().toLatin1());
    }
    return contents;
}

} // namespace ScannedPdfFixture
