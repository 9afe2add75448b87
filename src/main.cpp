#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/Settings.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/DesktopPortal.h"
#include "DesignSystem/Style.h"
#include "DesignSystem/Typography.h"
#include "Platform/Desktop/SystemDesktop.h"
#include "UI/Shell/MainWindow.h"

#include <QApplication>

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

    Settings settings;
    // Outlives the window; going away it cancels the background loads and waits for them.
    AppServices services(settings.store());
    pv::SystemDesktop desktop;
    AppModel model(settings, std::make_unique<Updater>());

    MainWindow window(model, services, desktop);
    window.show();
    return QApplication::exec();
}
