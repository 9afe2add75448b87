#include "UI/Settings/SettingsEnvironment.h"

#include "App/Acknowledgements.h"
#include "Engine/OutputPolicy.h"
#include "QuickActions/FileManagerIntegration.h"

#include <QSystemTrayIcon>

FileManagerActions FileManagerActions::system()
{
    return {&FileManagerIntegration::isEnabled, &FileManagerIntegration::isSupported, &FileManagerIntegration::install,
            &FileManagerIntegration::remove};
}

SettingsEnvironment SettingsEnvironment::system()
{
    return {OutputPolicy().baseDirectory().toLocalFile(), FileManagerActions::system(), pv::LoginItem(),
            &QSystemTrayIcon::isSystemTrayAvailable, Acknowledgements::licenseFolders()};
}
