#include "QuickActions/FileManagerIntegration.h"

namespace FileManagerIntegration {

bool isEnabled()
{
    return false;
}

} // namespace FileManagerIntegration
