#pragma once

#include "App/Updater.h"
#include "Support/LoopbackHttpsServer.h"

#include <QDateTime>

/// The options of an updater that reads its feed from `server` at "/feed.json", reaches 127.0.0.1 only,
/// runs version 0.1.0 and reads the time from `clock`, which must outlive the updater.
inline Updater::Options loopbackUpdaterOptions(const LoopbackHttpsServer &server, const QDateTime &clock)
{
    Updater::Options options;
    options.feed = server.url(QStringLiteral("/feed.json"));
    options.hosts = {QStringLiteral("127.0.0.1")};
    options.tls = server.clientConfiguration();
    options.timeoutMs = 10'000;
    options.runningVersion = QStringLiteral("0.1.0");
    options.now = [&clock] { return clock; };
    return options;
}

/// A feed body naming `version`, with notes and `page`.
inline QByteArray feedBody(const QString &version, const QString &page = QStringLiteral("https://download.pellovane.app/0.2.0"))
{
    return QStringLiteral(R"({"version": "%1", "notes": "Faster exports.\n<b>Not bold</b>", "page": "%2"})")
        .arg(version, page)
        .toUtf8();
}
