#include "Platform/Pdf/PdfError.h"

PdfError::PdfError(QString path, QString operation, QString reason)
    : Error(QString(), std::move(path), std::move(operation), std::move(reason))
{
}

PdfPasswordError::PdfPasswordError(QString path, QString operation)
    : PdfError(std::move(path), std::move(operation), QStringLiteral("the document needs a password"))
{
}
