#include "Platform/Pdf/Internal/QpdfSupport.h"

#include "Platform/Pdf/PdfError.h"

#include <QFile>

namespace QpdfSupport {

std::shared_ptr<QPDF> makeQuietQpdf()
{
    auto qpdf = std::make_shared<QPDF>();
    qpdf->setSuppressWarnings(true);
    return qpdf;
}

void writeFile(QPDF &qpdf, const QString &path, const QString &operation,
               const std::function<void(QPDFWriter &)> &configure)
{
    // qpdf reports every failure (a file it cannot create, a stream it cannot read back, a full disk) as an
    // exception derived from std::exception; each becomes this layer's error with qpdf's text.
    try {
        QPDFWriter writer(qpdf, QFile::encodeName(path).constData());
        if (configure)
            configure(writer);
        writer.write();
    } catch (const std::exception &error) {
        // A half-written file is no use to anyone.
        QFile::remove(path);
        throw PdfError(path, operation, QString::fromUtf8(error.what()));
    }
}

} // namespace QpdfSupport
