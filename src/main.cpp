#include "App/AppServices.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/DesktopPortal.h"
#include "DesignSystem/Style.h"
#include "DesignSystem/Typography.h"
#include "UI/Shell/MainWindow.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pellovane"));
    QApplication::setApplicationName(QStringLiteral("Pellovane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pellovane"));
    QApplication::setDesktopFileName(QStringLiteral("pellovane"));
    QApplication::setFont(pv::font(pv::TypeToken::body));
    QApplication::setStyle(new pv::Style);
    // Light or dark from the "appearance" setting, or from the desktop when it says "system".
    pv::DesktopPortal portal;
    pv::Appearance appearance(&portal);
    appearance.apply();

    QSettings settings;
    // Outlives the window; going away it cancels the background loads and waits for them.
    AppServices services(settings);

    MainWindow window;
    window.show();
    return QApplication::exec();
}
