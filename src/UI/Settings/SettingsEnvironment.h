#pragma once

#include "Platform/Desktop/LoginItem.h"

#include <QString>
#include <QStringList>

#include <functional>

/// The file manager's quick-action entries as the settings show and change them; by default the
/// application's `FileManagerIntegration`, a stub in tests. Each is asked afresh on every use.
struct FileManagerActions {
    std::function<bool()> isEnabled;
    std::function<bool()> isSupported;
    /// Install or remove the entries; false when that failed.
    std::function<bool()> install;
    std::function<bool()> remove;

    static FileManagerActions system();
};

/// What the settings window needs from the desktop besides the settings store: where results go, the file
/// manager's entries, the login start, whether a tray shows icons and where the licence texts are.
/// Tests put their own here.
struct SettingsEnvironment {
    /// The results folder, as a plain path.
    QString resultsFolder;
    FileManagerActions fileManager;
    pv::LoginItem loginItem;
    std::function<bool()> trayAvailable;
    QStringList licenseFolders;

    /// The user's: the default results folder, `FileManagerIntegration`, the autostart entry of this
    /// program, Qt's tray test and the installed (or source tree's) licences.
    static SettingsEnvironment system();
};
