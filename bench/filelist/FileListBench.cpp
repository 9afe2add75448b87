// Measures the GUI thread while views do their heaviest everyday work, for bench/filelist/run:
//  - list: 2000 file rows (pictures and videos) in a QListView painted by FileRowDelegate, scrolled from top
//    to bottom a screen at a time, then left until the thumbnails asked for have arrived;
//  - scrubber: a VideoScrubber playing a clip to its end.
// A 5-ms heartbeat timer runs throughout; the longest gap between two beats is the longest stall. Also
// printed: thumbnails decoded against rows painted, and the process's peak memory.

#include "App/AppServices.h"
#include "UI/Components/FileRowDelegate.h"
#include "UI/Components/VideoScrubber.h"
#include "Util/ThumbnailCache.h"
#include "Util/WaveformCache.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#include <sys/resource.h>

#include <cstdio>
#include <set>

namespace {

/// The longest gap between the beats of a 5-ms timer, while it lives.
class Heartbeat {
public:
    Heartbeat()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
            ++m_beats;
        });
        m_clock.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }
    int beats() const { return m_beats; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
    int m_beats = 0;
};

long peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

/// 2000 files in `folder`: pictures drawn here, and copies of `clip` every tenth row.
QList<FileRowSpec> makeFiles(const QString &folder, const QString &clip, int count)
{
    QList<FileRowSpec> specs;
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const bool video = i % 10 == 9;
        const QString path = QStringLiteral("%1/file-%2.%3").arg(folder).arg(i, 4, 10, QLatin1Char('0')).arg(video ? "mp4" : "jpg");
        if (!QFile::exists(path)) {
            if (video) {
                QFile::copy(clip, path);
            } else {
                QImage picture(1600, 1200, QImage::Format_RGB32);
                picture.fill(QColor::fromHsv((i * 37) % 360, 160, 200));
                QPainter painter(&picture);
                painter.setBrush(Qt::white);
                painter.drawEllipse(QRect(200 + i % 400, 200, 600, 600));
                painter.end();
                picture.save(path, "JPG", 85);
            }
        }
        FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(path), video ? FileKind::video : FileKind::image,
                      QFileInfo(path).size());
        if (video)
            item.durationSeconds = 2;
        specs.append({item, std::nullopt, std::nullopt, 1'000'000, [] {}});
    }
    return specs;
}

int benchList(const QString &folder, const QString &clip)
{
    constexpr int rowCount = 2000;
    const QList<FileRowSpec> specs = makeFiles(folder, clip, rowCount);
    QThreadPool pool;
    pool.setMaxThreadCount(AppServices::maxCacheLoads());
    // Room for every row, so that what the cache holds at the end is every thumbnail decoded (the
    // application's cache keeps 400: its memory stays below what this reports).
    ThumbnailCache cache(pool, rowCount);

    QStandardItemModel model(rowCount, 1);
    QListView view;
    view.setModel(&model);
    view.setUniformItemSizes(true);
    std::set<int> paintedRows;
    int paints = 0;
    FileRowDelegate delegate(cache, &view, [&](const QModelIndex &index) {
        ++paints;
        paintedRows.insert(index.row());
        return specs.at(index.row());
    });
    view.setItemDelegate(&delegate);
    view.resize(640, 800);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;

    const Heartbeat heartbeat;
    QElapsedTimer wall;
    wall.start();
    // A screen further every 16 ms, as a fast flick through the list would.
    QScrollBar *bar = view.verticalScrollBar();
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        QTest::qWait(16);
    }
    const qint64 scrollMs = wall.elapsed();
    if (!QTest::qWaitFor([&] { return delegate.requestsPending() == 0; }, 20'000))
        std::fputs("warning: thumbnails were still loading after 20 s\n", stderr);
    int decoded = 0;
    for (const FileRowSpec &spec : specs)
        decoded += cache.cached(spec.file.url, FileRowDelegate::requestSize).has_value() ? 1 : 0;
    std::printf("| list: 2000 rows scrolled in %lld ms | %lld ms | %d decoded, %d asked, %zu rows painted (%d paints) | %ld MB |\n",
                scrollMs, heartbeat.longestMs(), decoded, delegate.requestsStarted(), paintedRows.size(), paints,
                peakMemoryMb());
    return 0;
}

int benchScrubber(const QString &clip, double seconds)
{
    QThreadPool pool;
    pool.setMaxThreadCount(AppServices::maxCacheLoads());
    ThumbnailCache thumbnails(pool);
    WaveformCache waveforms(pool);
    VideoScrubber::Spec spec;
    spec.url = QUrl::fromLocalFile(clip);
    spec.duration = seconds;
    spec.pixelSize = QSizeF(1920, 1080);
    const TrimSegment range{QUuid::createUuid(), 0, seconds};
    spec.segments = {range};
    spec.activeId = range.id;
    VideoScrubber scrubber({thumbnails, waveforms, pool}, spec);
    scrubber.resize(900, 700);
    scrubber.show();
    if (!QTest::qWaitForWindowExposed(&scrubber) || !scrubber.hasPlayer())
        return 1;
    QTest::qWait(1000); // the player opens the file

    const Heartbeat heartbeat;
    QElapsedTimer wall;
    wall.start();
    scrubber.togglePlay();
    // Starting the player can block once; the steady state is what playing costs per frame.
    QTest::qWait(1000);
    const Heartbeat steady;
    if (!QTest::qWaitFor([&] { return !scrubber.isPlaying(); }, int(seconds * 1000) + 5000))
        std::fputs("warning: the clip was still playing when the wait ended\n", stderr);
    std::printf("| scrubber: 1080p clip of %.0f s played to %.2f s in %lld ms | %lld ms (%lld ms after the first second) "
                "| – | %ld MB |\n",
                seconds, scrubber.playhead(), wall.elapsed(), heartbeat.longestMs(), steady.longestMs(), peakMemoryMb());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 3 && arguments[0] == QLatin1String("list"))
        return benchList(arguments[1], arguments[2]);
    if (arguments.size() == 3 && arguments[0] == QLatin1String("scrubber"))
        return benchScrubber(arguments[1], arguments[2].toDouble());
    std::fputs("usage: pellovane-bench-filelist list FOLDER CLIP       (2000 rows over files made in FOLDER)\n"
               "       pellovane-bench-filelist scrubber CLIP SECONDS  (plays CLIP in the scrubber)\n",
               stderr);
    return 2;
}
