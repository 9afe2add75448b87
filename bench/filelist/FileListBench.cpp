// Measures the GUI thread while views do their heaviest everyday work, for bench/filelist/run:
//  - list: 2000 file rows (pictures and videos) in a QListView painted by FileRowDelegate, scrolled from top
//    to bottom a screen at a time, then left until the thumbnails asked for have arrived;
//  - scrubber: a VideoScrubber appearing, playing a clip to its end, then its playhead dragged across;
//  - player-steps: the player's own calls one at a time, to see which of them make the GUI thread wait.
// A 5-ms heartbeat timer runs throughout; the longest gap between two beats is the longest stall. Also
// printed: thumbnails decoded against rows painted, how soon a frame follows play, and the process's peak
// memory. A timeline of calls, slow event deliveries and stalls goes to stderr.

#include "App/AppServices.h"
#include "UI/Components/FileRowDelegate.h"
#include "UI/Components/HeroPlayerController.h"
#include "UI/Components/PlayerSurface.h"
#include "UI/Components/VideoScrubber.h"
#include "UI/Shell/ApplicationLook.h"
#include "Util/ThumbnailCache.h"
#include "Util/WaveformCache.h"

#include "StallTimeline.h"

#include <QAudioOutput>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QMediaPlayer>
#include <QMetaEnum>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>
#include <QVideoFrame>
#include <QVideoSink>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

namespace {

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

int benchList(const QString &folder, const QString &clip, StallTimeline &timeline)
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

    const Heartbeat heartbeat(&timeline);
    QElapsedTimer wall;
    wall.start();
    // A screen further every 16 ms, as a fast flick through the list would.
    QScrollBar *bar = view.verticalScrollBar();
    while (bar->value() < bar->maximum()) {
        const qint64 start = timeline.now();
        bar->setValue(bar->value() + bar->pageStep());
        if (const qint64 ms = timeline.now() - start; ms >= StallTimeline::reportedStallMs)
            timeline.record(start, ms, QStringLiteral("scroll a screen (to %1)").arg(bar->value()));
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

int benchScrubber(const QString &clip, double seconds, StallTimeline &timeline)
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

    // Appearing: the scrubber is made and shown, and opens its file.
    std::optional<Heartbeat> appearing(std::in_place, &timeline);
    VideoScrubber scrubber({thumbnails, waveforms, pool}, spec);
    scrubber.resize(900, 700);
    int framesShown = 0;
    QObject::connect(scrubber.findChild<PlayerSurface *>(), &PlayerSurface::frameShown, [&] {
        if (++framesShown <= 2)
            timeline.mark(QStringLiteral("frame %1 painted").arg(framesShown));
    });
    const qint64 shownAt = timeline.now();
    timeline.timed(QStringLiteral("scrubber.show()"), [&] { scrubber.show(); });
    if (!QTest::qWaitForWindowExposed(&scrubber) || !scrubber.hasPlayer())
        return 1;
    if (auto *controller = scrubber.findChild<HeroPlayerController *>()) {
        QObject::connect(controller, &HeroPlayerController::mediaStatusChanged, [&timeline](QMediaPlayer::MediaStatus status) {
            timeline.mark(QStringLiteral("status %1").arg(QMetaEnum::fromType<QMediaPlayer::MediaStatus>().valueToKey(status)));
        });
        QObject::connect(controller, &HeroPlayerController::playbackStateChanged, [&timeline](QMediaPlayer::PlaybackState state) {
            timeline.mark(QStringLiteral("state %1").arg(QMetaEnum::fromType<QMediaPlayer::PlaybackState>().valueToKey(state)));
        });
    }
    // The user presses play once the picture is there (the player shows the first frame paused), or after 3 s.
    if (QTest::qWaitFor([&] { return framesShown > 0; }, 3000))
        std::fprintf(stderr, "first frame shown %lld ms after show\n", timeline.now() - shownAt);
    else
        std::fputs("no frame shown 3 s after show\n", stderr);
    QTest::qWait(200);
    const qint64 appearingMs = appearing->longestMs();
    appearing.reset();

    // Playing: the first second, when starting costs most, apart from the rest.
    std::optional<Heartbeat> firstSecond(std::in_place, &timeline);
    QElapsedTimer wall;
    wall.start();
    const int framesBeforePlay = framesShown;
    timeline.timed(QStringLiteral("togglePlay() (play)"), [&] { scrubber.togglePlay(); });
    qint64 firstFrameMs = -1;
    if (QTest::qWaitFor([&] { return framesShown > framesBeforePlay; }, 5000))
        firstFrameMs = wall.elapsed();
    QTest::qWait(int(std::max<qint64>(0, 1000 - wall.elapsed())));
    const qint64 firstSecondMs = firstSecond->longestMs();
    firstSecond.reset();
    std::optional<Heartbeat> after(std::in_place, &timeline);
    if (!QTest::qWaitFor([&] { return !scrubber.isPlaying(); }, int(seconds * 1000) + 5000))
        std::fputs("warning: the clip was still playing when the wait ended\n", stderr);
    const qint64 playedMs = wall.elapsed();
    timeline.mark(QStringLiteral("played to %1 s").arg(scrubber.playhead()));
    const qint64 afterMs = after->longestMs();
    after.reset();

    // Dragging the playhead across the track, a step every 16 ms, as a pointer would.
    std::optional<Heartbeat> dragging(std::in_place, &timeline);
    timeline.mark(QStringLiteral("dragging the playhead"));
    constexpr int steps = 40;
    for (int step = 0; step <= steps; ++step) {
        scrubber.seek(seconds * step / steps);
        QTest::qWait(16);
    }
    QTest::qWait(1000);
    const qint64 draggingMs = dragging->longestMs();
    dragging.reset();

    std::printf("| scrubber: 1080p clip of %.0f s played in %lld ms | appearing %lld ms; playing: first second %lld ms, "
                "after %lld ms; dragging %lld ms | first frame %lld ms after play | %ld MB |\n",
                seconds, playedMs, appearingMs, firstSecondMs, afterMs, draggingMs, firstFrameMs, peakMemoryMb());
    return 0;
}

/// The player's own steps one at a time, each timed on the GUI thread, with the stalls and frames between them:
/// where the backend spends the GUI thread's time, and which orders of calls make it wait.
int benchPlayerSteps(const QString &clip, StallTimeline &timeline)
{
    PlayerSurface surface;
    surface.resize(900, 506);
    surface.show();
    if (!QTest::qWaitForWindowExposed(&surface))
        return 1;
    const Heartbeat heartbeat(&timeline);
    auto *player = timeline.timed(QStringLiteral("new QMediaPlayer"), [] { return new QMediaPlayer; });
    auto *audio = timeline.timed(QStringLiteral("new QAudioOutput"), [] { return new QAudioOutput; });
    timeline.timed(QStringLiteral("setAudioOutput"), [&] { player->setAudioOutput(audio); });
    timeline.timed(QStringLiteral("PlayerSurface::setPlayer (setVideoSink)"), [&] { surface.setPlayer(player); });
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, [&timeline](QMediaPlayer::MediaStatus status) {
        timeline.mark(QStringLiteral("status %1").arg(QMetaEnum::fromType<QMediaPlayer::MediaStatus>().valueToKey(status)));
    });
    int framesShown = 0;
    QObject::connect(&surface, &PlayerSurface::frameShown, [&] { ++framesShown; });
    QVideoFrame latest;
    QObject::connect(surface.videoSink(), &QVideoSink::videoFrameChanged, [&](const QVideoFrame &frame) {
        if (frame.isValid())
            latest = frame;
    });
    const auto nextFrame = [&](const QString &after) {
        const int before = framesShown;
        if (QTest::qWaitFor([&] { return framesShown > before; }, 5000))
            timeline.mark(QStringLiteral("a frame painted (after %1)").arg(after));
        else
            timeline.mark(QStringLiteral("no frame 5 s after %1").arg(after));
    };

    timeline.timed(QStringLiteral("setSource"), [&] { player->setSource(QUrl::fromLocalFile(clip)); });
    timeline.timed(QStringLiteral("pause() at once (pre-roll)"), [&] { player->pause(); });
    nextFrame(QStringLiteral("the pre-roll"));
    QTest::qWait(500);
    timeline.timed(QStringLiteral("setPosition(2000), paused and settled"), [&] { player->setPosition(2000); });
    timeline.timed(QStringLiteral("setPosition(1000) while that seek decodes"), [&] { player->setPosition(1000); });
    nextFrame(QStringLiteral("the seeks"));
    QTest::qWait(500);
    timeline.timed(QStringLiteral("play()"), [&] { player->play(); });
    nextFrame(QStringLiteral("play"));
    QTest::qWait(1000);
    timeline.timed(QStringLiteral("setPosition(500) while playing"), [&] { player->setPosition(500); });
    timeline.timed(QStringLiteral("then pause()"), [&] { player->pause(); });
    nextFrame(QStringLiteral("the seek and pause"));
    QTest::qWait(500);
    timeline.timed(QStringLiteral("play()"), [&] { player->play(); });
    QTest::qWait(1000);
    timeline.timed(QStringLiteral("pause() while playing"), [&] { player->pause(); });
    timeline.timed(QStringLiteral("then setPosition(3000)"), [&] { player->setPosition(3000); });
    nextFrame(QStringLiteral("the pause and seek"));
    const QSize size = latest.size();
    timeline.timed(QStringLiteral("QVideoFrame::toImage %1x%2 (on the GUI thread, for comparison)").arg(size.width()).arg(size.height()),
                   [&] { return latest.toImage(); });
    latest = {};
    timeline.timed(QStringLiteral("delete the player"), [&] {
        surface.setPlayer(nullptr);
        delete player;
        delete audio;
    });
    std::printf("| player steps | %lld ms | – | %ld MB |\n", heartbeat.longestMs(), peakMemoryMb());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    TimingApplication app(argc, argv);
    ApplicationLook::install(); // as the application does
    static StallTimeline timeline; // static: the message handler below reaches it
    app.setTimeline(&timeline);
    // Warnings go into the timeline too, beside what they explain.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            timeline.mark(QStringLiteral("%1: %2").arg(QLatin1String(context.category ? context.category : "qt"), message));
    });
    const QStringList arguments = app.arguments().mid(1);
    int result = 0;
    if (arguments.size() == 3 && arguments[0] == QLatin1String("list")) {
        result = benchList(arguments[1], arguments[2], timeline);
    } else if (arguments.size() == 3 && arguments[0] == QLatin1String("scrubber")) {
        result = benchScrubber(arguments[1], arguments[2].toDouble(), timeline);
    } else if (arguments.size() == 2 && arguments[0] == QLatin1String("player-steps")) {
        result = benchPlayerSteps(arguments[1], timeline);
    } else {
        std::fputs("usage: pellovane-bench-filelist list FOLDER CLIP       (2000 rows over files made in FOLDER)\n"
                   "       pellovane-bench-filelist scrubber CLIP SECONDS  (plays CLIP in the scrubber)\n"
                   "       pellovane-bench-filelist player-steps CLIP      (times the player's own calls)\n",
                   stderr);
        return 2;
    }
    timeline.print();
    return result;
}
