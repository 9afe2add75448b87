#include "DesignSystem/Appearance.h"
#include "DesignSystem/DesktopPortal.h"
#include "UI/Shell/AppDelegate.h"
#include "UI/Shell/ApplicationLook.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pellovane"));
    QApplication::setApplicationName(QStringLiteral("Pellovane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pellovane"));
    QApplication::setApplicationVersion(QStringLiteral(PELLOVANE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("pellovane"));
    ApplicationLook::install();
    // Light or dark from the "appearance" setting, or from the desktop when it says "system".
    pv::DesktopPortal portal;
    pv::Appearance appearance(&portal);
    appearance.apply();

    AppDelegate delegate;
    // The arguments without the program name; QApplication has already taken out its own options.
    // "--background" (the start at login) starts with no window.
    if (!delegate.launch(QApplication::arguments().mid(1)))
        return 0; // the running process took this start's files
    return QApplication::exec();
}
