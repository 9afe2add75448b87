/*
 * Fills in the fixed "download" arguments of `Error`, so throwers pass only address and detail.
 */
#include "Platform/Net/NetError.h"

NetError::NetError(QString url, QString detail)
    : Error(QStringLiteral("download"), std::move(url), QStringLiteral("download"), std::move(detail))
{
}
