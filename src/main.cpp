#include "UI/Shell/MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pellovane"));
    QApplication::setApplicationName(QStringLiteral("Pellovane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pellovane"));
    QApplication::setDesktopFileName(QStringLiteral("pellovane"));

    MainWindow window;
    window.show();
    return QApplication::exec();
}
