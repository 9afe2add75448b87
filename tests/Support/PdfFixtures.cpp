#include "Support/PdfFixtures.h"

#include "Support/ExternalTools.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace PdfFixtures {

bool writePdf(const QString &path, int pages, QSizeF pointSize, QColor fill)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(pointSize, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return false;
    }
    for (int page = 0; page < pages; ++page) {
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
    QStringList arguments{QStringLiteral("--encrypt"), userPassword, ownerPassword, QString::number(keyLength)};
    if (keyLength == 128)
        arguments.append(QStringLiteral("--use-aes=y")); // qpdf refuses to write RC4
    else if (keyLength < 128)
        arguments.append(QStringLiteral("--allow-weak-crypto"));
    arguments << QStringLiteral("--") << input << output;
    if (!ExternalTools::runOrFail(QStringLiteral("qpdf"), arguments).ok())
        return false;
    // qpdf --requires-password exits with 0 when the file needs a password to open.
    if (ExternalTools::run(QStringLiteral("qpdf"), {QStringLiteral("--requires-password"), output}).exitCode != 0) {
        ADD_FAILURE() << output.toStdString() << " does not require a password";
        return false;
    }
    return true;
}

} // namespace PdfFixtures
