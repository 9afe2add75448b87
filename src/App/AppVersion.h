#pragma once

#include <QString>

/// The version the running application reports: the one the build set (QCoreApplication's application
/// version), or "1.0.0" when none was set. GUI thread (reads the application object).
QString appVersion();
