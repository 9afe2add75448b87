// The one main of every test executable: a QApplication on the offscreen platform inside a sandbox, so no
// test can touch the user's Downloads folder, settings, application data or temporary folder.

#include "Support/TestSandbox.h"

#include <QApplication>
#include <QFont>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Fixtures are made once per build folder and shared by every test process, however the test is started.
    if (qEnvironmentVariableIsEmpty("PELLOVANE_FIXTURE_CACHE"))
        qputenv("PELLOVANE_FIXTURE_CACHE", PELLOVANE_DEFAULT_FIXTURE_CACHE);
    TestSandbox::installProcessSandbox();
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    // Symbols from the bundled drawings only, whatever icon theme the machine has.
    qputenv("PV_ICONS", "bundled");

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pellovane"));
    QApplication::setApplicationName(QStringLiteral("Pellovane"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The application's typeface at its body size, as the application sets it.
    QFont inter(QStringLiteral("Inter"));
    inter.setPixelSize(13);
    QApplication::setFont(inter);

    const int result = RUN_ALL_TESTS();
    TestSandbox::removeProcessSandbox();
    return result;
}
