/*
 * Fills the settings window's hooks with the real desktop services.
 */
#include "UI/Settings/SettingsEnvironment.h"

#include "App/Acknowledgements.h"
#include "Engine/OutputPolicy.h"
#include "App/QuickActions/FileManagerIntegration.h"

#include <QSystemTrayIcon>

FileManagerActions FileManagerActions::system()
{
    // Filled by position: all four members have the same type, so changing their order in the
    // struct would swap them without a compile error.
    return {[] { return FileManagerIntegration().isEnabled(); }, [] { return FileManagerIntegration().isSupported(); },
            [] { return FileManagerIntegration().install(); }, [] { return FileManagerIntegration().remove(); }};
}

SettingsEnvironment SettingsEnvironment::system()
{
    return {OutputPolicy().baseDirectory().toLocalFile(), FileManagerActions::system(), pv::LoginItem(),
            &QSystemTrayIcon::isSystemTrayAvailable, Acknowledgements::licenseFolders()};
}
