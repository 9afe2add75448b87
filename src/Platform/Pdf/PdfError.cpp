/*
 * Both constructors pass their arguments to the shared Error base with an empty first argument;
 * PdfPasswordError supplies the reason itself.
 */
#include "Platform/Pdf/PdfError.h"

PdfError::PdfError(QString path, QString operation, QString reason, int errorNumber)
    : Error(QString(), std::move(path), std::move(operation), std::move(reason), errorNumber)
{
}

PdfPasswordError::PdfPasswordError(QString path, QString operation)
    : PdfError(std::move(path), std::move(operation), QStringLiteral("the document needs a password"))
{
}
