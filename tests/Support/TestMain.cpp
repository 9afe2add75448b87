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
    // ctest runs a whole suite in one process; a suite whose every case was skipped (a missing engine) reports
    // itself skipped rather than passed when ctest asks for that with its own exit code.
    const ::testing::UnitTest &run = *::testing::UnitTest::GetInstance();
    bool skippedCodeValid = false;
    const int skippedCode = qEnvironmentVariableIntValue("PELLOVANE_ALL_SKIPPED_EXIT_CODE", &skippedCodeValid);
    if (result == 0 && skippedCodeValid && run.skipped_test_count() > 0 && run.successful_test_count() == 0)
        return skippedCode;
    return result;
}
