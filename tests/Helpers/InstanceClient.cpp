// A later start of the application in miniature: hands its command line to the process listening on the
// socket named first, as the application's own start does. Exits 0 when that process took it, 3 when none
// is listening.

#include "App/InstanceMessage.h"
#include "App/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return 2;
    SingleInstance instance(arguments.at(1));
    const QStringList paths = InstanceMessage::pathsFromArguments(arguments.mid(2), QDir::currentPath());
    return instance.handOff(paths) ? 0 : 3;
}
