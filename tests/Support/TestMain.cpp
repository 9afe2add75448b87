// The one main of every test executable: a QApplication on the offscreen platform inside a sandbox, so no
// test can touch the user's Downloads folder, settings, application data or temporary folder.

#include "Support/TestSandbox.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    TestSandbox::installProcessSandbox();
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pellovane"));
    QApplication::setApplicationName(QStringLiteral("Pellovane"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    const int result = RUN_ALL_TESTS();
    TestSandbox::removeProcessSandbox();
    return result;
}
