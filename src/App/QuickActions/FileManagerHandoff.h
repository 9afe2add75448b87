#pragma once

#include "App/QuickActions/FileManagerRequest.h"
#include "App/QuickActions/QuickAction.h"
#include "Model/FileItem.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <optional>

class AppModel;
class FileManagerRequestInbox;

/// What becomes of one file-manager request: its quick action runs in the background on the quick-action
/// centre, the subtitle editor opens in the main window with its file, or nothing happens. The decision looks
/// only at the request and the file system, so requests can be routed before any window shows. GUI thread;
/// the model (and the inbox, when given) must outlive it.
class FileManagerHandoff {
public:
    struct Route {
        enum class Kind { runAction, openEditor, ignore };
        Kind kind = Kind::ignore;
        std::optional<QuickAction> action;
        QList<FileItem> files;

        static Route ignore() { return {}; }
        bool operator==(const Route &) const = default;
    };

    /// `activateMainWindow` brings the main window forward after the subtitle editor opened (by default
    /// nothing). Without an inbox, wake-up URLs name nothing.
    explicit FileManagerHandoff(AppModel &model, FileManagerRequestInbox *inbox = nullptr,
                                std::function<void()> activateMainWindow = {});

    /// The route of `request`: its action, on the files it names that are absolute paths of existing
    /// regular files with a kind (in order), when the action fits them; else ignore. Reads the file system.
    static Route route(const FileManagerRequest &request);

    /// Routes `request` and acts on the route. Returns what was done: a background run only when the centre
    /// took it.
    Route handle(const FileManagerRequest &request);
    /// Takes the request a wake-up URL names out of the inbox and handles it; ignore when the URL names none.
    Route handleURL(const QUrl &url);
    /// Handles every waiting request of the inbox, oldest first; returns what was done with each.
    QList<Route> drainPending();

private:
    void openEditor(const QList<FileItem> &files);

    AppModel &m_model;
    FileManagerRequestInbox *m_inbox;
    std::function<void()> m_activateMainWindow;
};
