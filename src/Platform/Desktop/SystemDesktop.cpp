#include "Platform/Desktop/SystemDesktop.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLoggingCategory>

namespace pv {

namespace {

Q_LOGGING_CATEGORY(lcDesktop, "pellovane.desktop")

void openWithPlatform(const QUrl &url)
{
    if (!QDesktopServices::openUrl(url))
        qCWarning(lcDesktop) << "The desktop could not open" << url.toString();
}

} // namespace

SystemDesktop::SystemDesktop(QDBusConnection bus, OpenUrl openUrl)
    : m_bus(std::move(bus)), m_openUrl(openUrl ? std::move(openUrl) : OpenUrl(openWithPlatform))
{
}

void SystemDesktop::open(const QUrl &file) { m_openUrl(file); }

void SystemDesktop::reveal(const QList<QUrl> &files)
{
    if (files.isEmpty())
        return;
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(files.first().toLocalFile()).absolutePath());
    if (!m_bus.isConnected()) {
        m_openUrl(folder);
        return;
    }
    QStringList uris;
    for (const QUrl &file : files)
        uris << file.toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, revealTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [openUrl = m_openUrl, folder](QDBusPendingCallWatcher *finished) {
                         const QDBusPendingReply<> reply = *finished;
                         if (reply.isError()) {
                             qCInfo(lcDesktop) << "The file manager did not show the files:" << reply.error().message()
                                               << "- opening their folder instead";
                             openUrl(folder);
                         }
                         finished->deleteLater();
                     });
}

} // namespace pv
