/*
 * Reads the application's version, with a fixed fallback when it is empty.
 */
#include "App/AppVersion.h"

#include <QCoreApplication>

QString appVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}
