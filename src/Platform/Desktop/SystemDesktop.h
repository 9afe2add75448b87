#pragma once

#include "Platform/Desktop/Desktop.h"

#include <QDBusConnection>

#include <functional>

namespace pv {

/// The user's desktop: `open` through the default application, `reveal` through the file manager's
/// `org.freedesktop.FileManager1.ShowItems` on the session bus (asynchronous, 5-s timeout); when that call
/// fails, the first file's folder is opened instead. Copies go to the application clipboard, mail through
/// `xdg-email --attach <path>` started detached with an argument list (never a shell), drags through `QDrag`.
/// GUI thread; the bus connection is shared, not owned.
class SystemDesktop final : public Desktop {
public:
    using OpenUrl = std::function<void(const QUrl &)>;
    /// Starts `program` with `arguments` detached; false when it could not be started.
    using StartProgram = std::function<bool(const QString &program, const QStringList &arguments)>;
    /// The full path of an installed program, or empty.
    using FindProgram = std::function<QString(const QString &name)>;
    static constexpr int revealTimeoutMs = 5000;

    /// `openUrl` hands a URL to the default application, `startProgram` starts a child program and
    /// `findProgram` looks one up on the PATH (each defaults to the platform's; tests pass recorders).
    explicit SystemDesktop(QDBusConnection bus = QDBusConnection::sessionBus(), OpenUrl openUrl = {},
                           StartProgram startProgram = {}, FindProgram findProgram = {});

    void open(const QUrl &file) override;
    void reveal(const QList<QUrl> &files) override;
    /// `ShowFolders(["trash:///"])` on the file manager; when that fails, the Trash's files folder in the
    /// user's data folder ($XDG_DATA_HOME/Trash/files) is opened.
    void openTrash() override;
    void copyFiles(const QList<QUrl> &files) override;
    void copyText(const QString &text) override;
    bool canSendByEmail() const override;
    void sendByEmail(const QUrl &file) override;
    void dragFiles(QObject *source, const QList<QUrl> &files, const QPixmap &image) override;

private:
    /// Calls `method` of the file manager with `uris`; opens `fallback` when there is no bus or the call fails.
    void callFileManager(const QString &method, const QStringList &uris, const QUrl &fallback);

    QDBusConnection m_bus;
    OpenUrl m_openUrl;
    StartProgram m_startProgram;
    FindProgram m_findProgram;
};

} // namespace pv
