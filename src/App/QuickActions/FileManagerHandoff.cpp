/*
 * Turns a file-manager request into an action inside the app. `route` checks the request against
 * the file system and changes nothing, `handle` acts on the verdict, and `handleURL` and
 * `drainPending` feed it requests taken from the inbox. Whatever fails a check ends as the ignore
 * route, so callers learn the outcome from the returned value alone.
 */
#include "App/QuickActions/FileManagerHandoff.h"

#include "App/AppModel.h"
#include "App/OpenableFiles.h"
#include "App/QuickActions/FileManagerRequestInbox.h"
#include "App/QuickActions/QuickActionCenter.h"
#include "Model/ToolIds.h"

#include <QDir>

namespace {

const QString subtitlesToolID = ToolIds::videoSubtitles;

} // namespace

FileManagerHandoff::FileManagerHandoff(AppModel &model, FileManagerRequestInbox *inbox,
                                       std::function<void()> activateMainWindow)
    : m_model(model), m_inbox(inbox), m_activateMainWindow(std::move(activateMainWindow))
{
}

FileManagerHandoff::Route FileManagerHandoff::route(const FileManagerRequest &request)
{
    const std::optional<QuickAction> action = request.action();
    if (!action)
        return Route::ignore();
    QList<FileItem> files;
    // Unfit paths are skipped, not fatal: of three paths with one missing, the other two go on.
    for (const QString &path : request.paths) {
        // Only absolute paths, and only regular files: a pipe or a device named here is never opened.
        if (!QDir::isAbsolutePath(path))
            continue;
        const QUrl url = QUrl::fromLocalFile(path);
        if (!OpenableFiles::isOpenable(url))
            continue;
        if (std::optional<FileItem> item = FileItem::fromUrl(url))
            files.append(std::move(*item));
    }
    // The action is matched against the files that survived the loop, not against the paths first
    // named.
    if (files.isEmpty() || !QuickActions::matches(*action, files))
        return Route::ignore();
    return {QuickActions::opensEditor(*action) ? Route::Kind::openEditor : Route::Kind::runAction, action, files};
}

FileManagerHandoff::Route FileManagerHandoff::handle(const FileManagerRequest &request)
{
    const Route routed = route(request);
    switch (routed.kind) {
    case Route::Kind::runAction:
        // `route` sets an action on each route but ignore, so the dereference holds. A run the
        // centre refuses is reported as ignored.
        return m_model.quickActions()->run(*routed.action, routed.files) ? routed : Route::ignore();
    case Route::Kind::openEditor: openEditor(routed.files); return routed;
    case Route::Kind::ignore: break;
    }
    return Route::ignore();
}

FileManagerHandoff::Route FileManagerHandoff::handleURL(const QUrl &url)
{
    const std::optional<QString> id = FileManagerService::requestID(url);
    if (!id || !m_inbox)
        return Route::ignore();
    const std::optional<FileManagerRequest> request = m_inbox->take(*id);
    return request ? handle(*request) : Route::ignore();
}

QList<FileManagerHandoff::Route> FileManagerHandoff::drainPending()
{
    QList<Route> routes;
    if (!m_inbox)
        return routes;
    for (const FileManagerRequest &request : m_inbox->drainPending())
        routes.append(handle(request));
    return routes;
}

void FileManagerHandoff::openEditor(const QList<FileItem> &files)
{
    // The tool first: with the subtitle editor open the video becomes the list, and no other tool (replace
    // audio, with its clips) takes it into a slot of its own.
    m_model.setSelectedToolID(subtitlesToolID);
    // Only the first file is opened; `route` never returns an editor route with an empty list,
    // which `first` relies on.
    m_model.receive({files.first().url}, false);
    m_model.setInspectorVisible(true);
    if (m_activateMainWindow)
        m_activateMainWindow();
}
