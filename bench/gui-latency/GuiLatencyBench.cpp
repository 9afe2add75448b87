// Measures the main window's GUI thread under the two heaviest everyday loads, for bench/gui-latency/run:
//  - compress <clip>…: the clips dropped on the window and listed, then compressed with the default options:
//    measured from the start of the batch until it has finished;
//  - drop <folder>: every file of the folder dropped on the window at once, until every file's facts have
//    been probed;
//  - tool <tool id> <folder>: the tool opened first, then every clip of the folder dropped on the window,
//    until every file is probed, no estimate on screen still reads "Estimating…" and every thumbnail on
//    screen (previews and the queue's visible rows) is shown.
// A 5-ms heartbeat runs throughout; the longest gap between two beats is the longest stall. Prints one line
// "case|files|elapsed ms|longest stall ms|".

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/Settings.h"
#include "Engine/JobRunner.h"
#include "Model/ToolCatalog.h"
#include "Platform/Desktop/Desktop.h"
#include "UI/Shell/MainWindow.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Stage/QueueCard.h"
#include "UI/Stage/QueueModel.h"
#include "DesignSystem/Kit/Label.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QListView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

class Heartbeat {
public:
    Heartbeat()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

class NoDesktop final : public pv::Desktop {
public:
    void open(const QUrl &) override {}
    void reveal(const QList<QUrl> &) override {}
};

void drop(QWidget &window, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint middle = window.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    // The pointer takes a moment to reach the window and let go: the drag and the drop are two events.
    QTest::qWait(100);
    QDropEvent dropped(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &dropped);
}

bool probed(const FileItem &file)
{
    switch (file.kind) {
    case FileKind::video:
    case FileKind::audio: return file.durationSeconds.has_value();
    case FileKind::image: return file.pixelSize.has_value();
    case FileKind::pdf: return file.pageCount.has_value();
    case FileKind::document: return true;
    }
    return true;
}

/// Whether what the window shows for the listed files has caught up: no estimate still pending and every
/// thumbnail in view shown (or given up).
bool caughtUp(const QWidget &window)
{
    for (const auto *label : window.findChildren<pv::Label *>())
        if (label->isVisible() && label->text() == QStringLiteral("Estimating…"))
            return false;
    for (const auto *thumbnail : window.findChildren<MediaThumbnail *>())
        if (thumbnail->isVisible() && !thumbnail->image() && thumbnail->isLoading())
            return false;
    for (auto *queue : window.findChildren<QueueCard *>()) {
        if (!queue->isVisible())
            continue;
        QListView *view = queue->view();
        const QModelIndex first = view->indexAt(QPoint(1, 1));
        const QModelIndex last = view->indexAt(QPoint(1, view->viewport()->height() - 2));
        if (!first.isValid())
            continue;
        for (int row = first.row(); row <= (last.isValid() ? last.row() : first.row()); ++row)
            if (!queue->model()->thumbnail(row))
                return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: %s compress <clip>… | drop <folder> | tool <tool id> <folder>\n", argv[0]);
        return 2;
    }
    QTemporaryDir scratch;
    Settings settings(scratch.filePath(QStringLiteral("settings.ini")));
    AppServices services(settings.store());
    NoDesktop desktop;
    AppModel model(settings, std::make_unique<Updater>());
    MainWindow window(model, services, desktop);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    QList<QUrl> urls;
    const QString mode = arguments.first();
    const bool perTool = mode == QLatin1String("tool");
    if (perTool && arguments.size() < 3) {
        std::fprintf(stderr, "usage: %s tool <tool id> <folder>\n", argv[0]);
        return 2;
    }
    if (mode == QLatin1String("drop") || perTool) {
        const QDir folder(arguments.at(perTool ? 2 : 1));
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
            urls.append(QUrl::fromLocalFile(folder.filePath(name)));
    } else {
        for (const QString &path : arguments.mid(1))
            urls.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    }

    QElapsedTimer clock;
    bool finished = false;
    qint64 stall = 0;
    if (mode == QLatin1String("compress")) {
        // The batch is what is measured: the clips are dropped and probed first, as a user would see them
        // listed before pressing the button.
        drop(window, urls);
        model.select(*ToolCatalog::tool(QStringLiteral("video.compress")));
        JobRunner *runner = model.runner(QStringLiteral("video.compress"));
        const bool ready =
            QTest::qWaitFor([&] { return std::all_of(model.files().begin(), model.files().end(), probed); }, 60000);
        QTest::qWait(500); // the first paint of the listed clips and the backdrop's fade
        Heartbeat heartbeat;
        clock.start();
        model.startTool(QStringLiteral("video.compress"));
        finished = ready && QTest::qWaitFor([runner] { return runner->isFinished(); }, 600000);
        stall = heartbeat.longestMs();
    } else if (perTool) {
        model.select(*ToolCatalog::tool(arguments.at(1)));
        QTest::qWait(300); // the tool's empty stage settles before the files arrive
        Heartbeat heartbeat;
        clock.start();
        drop(window, urls);
        finished = QTest::qWaitFor(
            [&] {
                return model.files().size() == urls.size()
                       && std::all_of(model.files().begin(), model.files().end(), probed) && caughtUp(window);
            },
            600000);
        stall = heartbeat.longestMs();
    } else {
        Heartbeat heartbeat;
        clock.start();
        drop(window, urls);
        finished = QTest::qWaitFor(
            [&] {
                return model.files().size() == urls.size()
                       && std::all_of(model.files().begin(), model.files().end(), probed);
            },
            600000);
        stall = heartbeat.longestMs();
    }
    std::printf("%s|%lld|%lld|%lld|\n", qPrintable(perTool ? arguments.at(1) : mode), static_cast<long long>(urls.size()),
                static_cast<long long>(clock.elapsed()), static_cast<long long>(stall));
    return finished ? 0 : 1;
}
