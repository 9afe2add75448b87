#pragma once

#include "Platform/Desktop/Desktop.h"

#include <QDBusConnection>

#include <functional>

namespace pv {

/// The user's desktop: `open` through the default application, `reveal` through the file manager's
/// `org.freedesktop.FileManager1.ShowItems` on the session bus (asynchronous, 5-s timeout); when that call
/// fails, the first file's folder is opened instead. GUI thread; the bus connection is shared, not owned.
class SystemDesktop final : public Desktop {
public:
    using OpenUrl = std::function<void(const QUrl &)>;
    static constexpr int revealTimeoutMs = 5000;

    /// `openUrl` hands a URL to the default application (defaults to the platform's; tests pass a recorder).
    explicit SystemDesktop(QDBusConnection bus = QDBusConnection::sessionBus(), OpenUrl openUrl = {});

    void open(const QUrl &file) override;
    void reveal(const QList<QUrl> &files) override;

private:
    QDBusConnection m_bus;
    OpenUrl m_openUrl;
};

} // namespace pv
