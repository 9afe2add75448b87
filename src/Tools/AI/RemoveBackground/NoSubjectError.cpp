/*
 * Supplies the failure raised for a photo with nothing to cut out, its message taken from the
 * static `sentence()`.
 */
#include "Tools/AI/RemoveBackground/NoSubjectError.h"

NoSubjectError::NoSubjectError()
    : Error(QString(), QString(), QStringLiteral("find the subject"), QStringLiteral("no subject covers 1 % of the photo"),
            sentence().toStdString())
{
}

QString NoSubjectError::sentence()
{
    return QStringLiteral("Pellovane couldn't find a clear subject to cut out.");
}
