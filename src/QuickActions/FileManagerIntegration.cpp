#include "QuickActions/FileManagerIntegration.h"

#include <QLoggingCategory>

namespace FileManagerIntegration {

namespace {

Q_LOGGING_CATEGORY(lcFileManager, "pellovane.filemanager")

} // namespace

bool isEnabled()
{
    return false;
}

bool isSupported()
{
    return false;
}

bool install()
{
    qCWarning(lcFileManager) << "No supported file manager: the quick-action entries were not installed.";
    return false;
}

bool remove()
{
    // Nothing can have been installed, so there is nothing to remove.
    return true;
}

} // namespace FileManagerIntegration
