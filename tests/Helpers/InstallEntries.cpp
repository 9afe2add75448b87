// Installs the file-manager entries for the program named first, as the settings' switch does, for the file
// managers found on the PATH, below $XDG_DATA_HOME. Exits 0 when they were written, 1 otherwise.

#include "App/QuickActions/FileManagerIntegration.h"

#include <QCoreApplication>
#include <QFileInfo>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 2;
    FileManagerIntegration::Places places = FileManagerIntegration::systemPlaces();
    places.program = QFileInfo(arguments.at(1)).absoluteFilePath();
    return FileManagerIntegration(places).install() ? 0 : 1;
}
