// Files dropped on the tray popover, and the quick actions they start.
#include "App/AppModel.h"

#include "App/OpenableFiles.h"
#include "App/QuickActions/FileManagerHandoff.h"
#include "App/QuickActions/FileManagerRequest.h"
#include "App/QuickActions/QuickActionCenter.h"
#include "App/Settings.h"

// Decides what happens to files dropped on the tray popover by how many quick actions fit them.
// With none, the files replace the list and the main window is opened; with one, it runs at once;
// with several, the drop is held in m_menuBarDrop until chooseMenuBarDrop or cancelMenuBarDrop
// ends it. runQuickAction then either hands the files to an editor or runs the action directly.
void AppModel::beginMenuBarDrop(const QList<QUrl> &urls)
{
    QList<FileItem> items;
    for (const QUrl &url : OpenableFiles::filter(urls)) {
        if (std::optional<FileItem> item = FileItem::fromUrl(url))
            items.append(std::move(*item));
    }
    // A drop with nothing usable leaves an earlier drop that still awaits its choice in place.
    if (items.isEmpty())
        return;
    const QList<QuickAction> fitting = QuickActions::actions(items);
    if (fitting.isEmpty()) {
        setMenuBarDrop(std::nullopt);
        QList<QUrl> kept;
        for (const FileItem &item : std::as_const(items))
            kept.append(item.url);
        receive(kept, false);
        if (m_openMainWindow)
            m_openMainWindow();
    } else if (fitting.size() == 1) {
        // Clears an earlier pending drop, so its choices do not linger beside the action started
        // here.
        setMenuBarDrop(std::nullopt);
        runQuickAction(fitting.first(), items);
    } else {
        setMenuBarDrop(MenuBarDrop{items, fitting});
    }
}

void AppModel::chooseMenuBarDrop(QuickAction action)
{
    if (!m_menuBarDrop)
        return;
    // Copied before the reset below, which empties m_menuBarDrop and would take the files with it.
    const MenuBarDrop pending = *m_menuBarDrop;
    setMenuBarDrop(std::nullopt);
    runQuickAction(action, pending.files);
    // Only an action that ends in an editor needs the main window.
    if (QuickActions::opensEditor(action) && m_openMainWindow)
        m_openMainWindow();
}

void AppModel::cancelMenuBarDrop()
{
    setMenuBarDrop(std::nullopt);
}

// Runs an action on files and counts it as a use of its tool. Actions that open an editor return
// early and never reach m_quickActions.
void AppModel::runQuickAction(QuickAction action, const QList<FileItem> &files)
{
    m_settings.recordToolUse(QuickActions::toolID(action));
    if (QuickActions::opensEditor(action)) {
        QList<QUrl> urls;
        for (const FileItem &file : files)
            urls.append(file.url);
        // Routed again, as a file-manager request would be: the files are checked and classified afresh.
        FileManagerHandoff(*this).handle(FileManagerRequest::fromUrls(QuickActions::toString(action), urls));
        return;
    }
    ensureQuickActionHUD();
    m_quickActions->run(action, files);
}
