/*
 * Carries out desktop actions for the application: clipboard copies, drags, mail attachments, and
 * opening or showing files. Opening URLs, starting programs and finding them go through three
 * replaceable callables, for which the constructor fills in Qt-based defaults. Showing files and
 * showing the Trash each prepare a URI list and a fallback URL, then share one asynchronous D-Bus
 * call that opens the fallback on failure. Empty lists end the copying, dragging and revealing
 * methods early.
 */
#include "Platform/Desktop/SystemDesktop.h"

#include "Platform/Desktop/FileClipboard.h"

#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>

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


bool startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

QString findOnPath(const QString &name) { return QStandardPaths::findExecutable(name); }

const QString mailProgram = QStringLiteral("xdg-email");

} // namespace

// An empty std::function tests false, so a caller may replace one callable and leave the others
// out; the methods can then call the members without checking them.
SystemDesktop::SystemDesktop(QDBusConnection bus, OpenUrl openUrl, StartProgram startProgram, FindProgram findProgram)
    : m_bus(std::move(bus)),
      m_openUrl(openUrl ? std::move(openUrl) : OpenUrl(openWithPlatform)),
      m_startProgram(startProgram ? std::move(startProgram) : StartProgram(startDetached)),
      m_findProgram(findProgram ? std::move(findProgram) : FindProgram(findOnPath))
{
}

void SystemDesktop::copyFiles(const QList<QUrl> &files)
{
    // Returning here leaves the present clipboard contents alone instead of replacing them with an
    // empty list.
    if (files.isEmpty())
        return;
    QGuiApplication::clipboard()->setMimeData(fileMimeData(files));
}

void SystemDesktop::copyText(const QString &text) { QGuiApplication::clipboard()->setText(text); }

bool SystemDesktop::canSendByEmail() const { return !m_findProgram(mailProgram).isEmpty(); }

void SystemDesktop::sendByEmail(const QUrl &file)
{
    if (!file.isLocalFile())
        return;
    // Looked up again rather than remembered from canSendByEmail(), so this works without that
    // call and notices a program removed in between.
    const QString program = m_findProgram(mailProgram);
    if (program.isEmpty()) {
        qCWarning(lcDesktop) << "No mail program to attach" << file.toLocalFile() << "to";
        return;
    }
    // An absolute path never starts with "-", so the program cannot read it as an option.
    const QString path = QFileInfo(file.toLocalFile()).absoluteFilePath();
    if (!m_startProgram(program, {QStringLiteral("--attach"), path}))
        qCWarning(lcDesktop) << "The mail program" << program << "could not be started for" << path;
}

void SystemDesktop::dragFiles(QObject *source, const QList<QUrl> &files, const QPixmap &image)
{
    if (files.isEmpty() || !source)
        return;
    // Allocated on the heap because Qt disposes of the drag object itself once the drag is over;
    // the drag in turn owns its MIME data.
    auto *drag = new QDrag(source);
    drag->setMimeData(fileMimeData(files));
    if (!image.isNull())
        drag->setPixmap(image);
    // Blocks until the drop or cancel while events keep being handled. Offering only the copy
    // action keeps a target from treating the drag as a move of the originals.
    drag->exec(Qt::CopyAction);
}

void SystemDesktop::open(const QUrl &file) { m_openUrl(file); }

void SystemDesktop::reveal(const QList<QUrl> &requested)
{
    // Only local files can be shown; an empty URL would otherwise open the working folder.
    QList<QUrl> files;
    for (const QUrl &file : requested)
        if (file.isLocalFile() && !file.toLocalFile().isEmpty())
            files << file;
    if (files.isEmpty())
        return;
    // The fallback shows one folder only: for /a/x.jpg and /b/y.jpg it is /a, while the D-Bus call
    // still names both files.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(files.first().toLocalFile()).absolutePath());
    QStringList uris;
    for (const QUrl &file : files)
        uris << file.toString(QUrl::FullyEncoded);
    callFileManager(QStringLiteral("ShowItems"), uris, folder);
}

void SystemDesktop::openTrash()
{
    const QString files = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
    callFileManager(QStringLiteral("ShowFolders"), {QStringLiteral("trash:///")}, QUrl::fromLocalFile(files));
}

void SystemDesktop::callFileManager(const QString &method, const QStringList &uris, const QUrl &fallback)
{
    if (!m_bus.isConnected()) {
        m_openUrl(fallback);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), method);
    // ShowItems and ShowFolders both take a URI list and a startup ID string, which lets one
    // helper serve both.
    call << uris << QString();
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, revealTimeoutMs));
    // The lambda copies the callable and the fallback and does not capture this, so a reply
    // arriving after the SystemDesktop is gone still finds what it needs.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [openUrl = m_openUrl, fallback](QDBusPendingCallWatcher *finished) {
                         const QDBusPendingReply<> reply = *finished;
                         if (reply.isError()) {
                             qCInfo(lcDesktop) << "The file manager did not answer:" << reply.error().message()
                                               << "- opening" << fallback.toLocalFile() << "instead";
                             openUrl(fallback);
                         }
                         // Runs after success and failure alike, since nothing else owns the
                         // watcher; deletion is deferred because the watcher is still emitting its
                         // signal.
                         finished->deleteLater();
                     });
}

} // namespace pv
