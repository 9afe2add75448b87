// A program in miniature whose last look-up is still running when its main returns: the look-up's owner is
// gone (its token fired, which this look-up ignores for a while, as a model load does) and the application
// object is being torn down. Prints "alive" when the look-up finished while the application object still
// existed, "gone" when it ran on into the exit-time teardown.

#include "App/Background/BackgroundWork.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    {
        BackgroundWork owner(BackgroundWork::Lane::light);
        owner.run<int>(
            [](const CancelToken &) {
                QThread::msleep(300);
                std::puts(QCoreApplication::instance() ? "alive" : "gone");
                std::fflush(stdout);
                return 0;
            },
            [](int) {});
    }
    return 0;
}
