// Receives every file of a folder into the application model, as a drop of a whole folder does, and
// measures: how long `receive` takes on the GUI thread, how long until every probe result is applied, and
// the longest delay of a 10 ms timer on the GUI thread while the probes run (what a user feels as a stall).
//
//   pellovane-bench-app-model FOLDER WORKDIR
//
// Prints one markdown table row: files | receive ms | all probes applied ms | longest stall ms.

#include "App/AppModel.h"
#include "App/Settings.h"
#include "App/Updater.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {

/// Follows a 10 ms timer and keeps the longest lateness of its ticks.
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kInterval);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last - qint64(kInterval) * 1'000'000);
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_timer.start();
    }
    double longestMs() const { return double(m_longest) / 1e6; }

private:
    static constexpr int kInterval = 10;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        QTextStream(stderr) << "usage: pellovane-bench-app-model FOLDER WORKDIR\n";
        return 2;
    }
    const QDir folder(arguments.at(1));
    QList<QUrl> urls;
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
        urls.append(QUrl::fromLocalFile(folder.filePath(name)));

    Settings settings(QDir(arguments.at(2)).filePath(QStringLiteral("bench-settings.ini")));
    AppModel model(settings, std::make_unique<Updater>());
    int applied = 0;
    QObject::connect(&model, &AppModel::fileUpdated, [&applied] { ++applied; });

    // Every file of the folder has a probe, and every probe here gives a value.
    const int expected = int(urls.size());
    StallMeter stalls;
    QElapsedTimer total;
    total.start();
    model.receive(urls, false);
    const double receiveMs = double(total.nsecsElapsed()) / 1e6;
    stalls.start();
    QElapsedTimer patience;
    patience.start();
    while (applied < expected && patience.elapsed() < 600'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double appliedMs = double(total.nsecsElapsed()) / 1e6;

    if (model.files().size() != expected || applied != expected) {
        QTextStream(stderr) << "listed " << model.files().size() << " and applied " << applied << " of "
                            << expected << " files\n";
        return 1;
    }
    QTextStream(stdout) << QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                               .arg(expected)
                               .arg(receiveMs, 0, 'f', 1)
                               .arg(appliedMs, 0, 'f', 1)
                               .arg(stalls.longestMs(), 0, 'f', 1);
    return 0;
}
