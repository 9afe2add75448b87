// Measures the subtitle editor in the main window, for bench/subtitles/run, with a scripted speech engine:
//  - arrive: 200 captions arrive for a dropped clip: the longest gap of a 1-ms heartbeat from the engine's
//    last progress report until the caption list shows them;
//  - scrub: the playhead scripted across a 60-s clip in 0.1-s steps; "scrub" times the window's own repaint of
//    what each step changed, "scrub whole" a forced repaint of the whole editor after each step;
//  - wheel: 1,200 captions scrolled through with the wheel over the list, the list painted after each notch.
// Prints "case|count|median paint ms|worst paint ms|longest stall ms|most row widgets|". Each case is timed
// on the wall clock and, in its "cpu" row, by the GUI thread's own CPU time, which a busy machine does not
// stretch. A second argument "arrive" stops after the first case (for a profiler) and lists on stderr the
// events that took the most GUI-thread CPU while the captions arrived.

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/Settings.h"
#include "App/Updater.h"
#include "App/ToolModels/SubtitlesModel.h"
#include "Model/ToolCatalog.h"
#include "Model/ToolIds.h"
#include "Platform/Desktop/Desktop.h"
#include "UI/Components/MediaBackendWarmup.h"
#include "UI/Shell/ApplicationLook.h"
#include "UI/Shell/MainWindow.h"
#include "UI/Subtitles/CaptionEditor.h"
#include "UI/Subtitles/CaptionList.h"
#include "UI/Subtitles/CaptionListModel.h"
#include "UI/Subtitles/CaptionRow.h"
#include "UI/Subtitles/SubtitlePreview.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

class NoDesktop final : public pv::Desktop {
public:
    void open(const QUrl &) override {}
    void reveal(const QList<QUrl> &) override {}
};

/// Hears `count` captions of two words each, two seconds apart.
class ScriptedEngine final : public Transcriber {
public:
    explicit ScriptedEngine(int count) : m_count(count) {}
    TranscriptionEngineKind engineKind() const override { return TranscriptionEngineKind::whisper; }
    TranscriptionResult transcribe(const QString &, const TranscriptionLanguage &, const CancelToken &,
                                   const TranscriptionPhaseHandler &onPhase) const override
    {
        onPhase(TranscriptionPhase::preparing());
        onPhase(TranscriptionPhase::transcribing(1.0));
        QList<TranscribedWord> words;
        for (int i = 0; i < m_count; ++i) {
            const double t = i * 2.0;
            words << TranscribedWord(QStringLiteral("caption"), t, t + 0.7)
                  << TranscribedWord(QString::number(i + 1), t + 0.7, t + 1.4);
        }
        return TranscriptionResult{words, QStringLiteral("English")};
    }

private:
    int m_count;
};

/// The CPU time the calling thread has used, in nanoseconds.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

/// One event the event loop delivered, by the GUI thread's CPU time it took.
struct TracedEvent {
    qint64 cpuNs;
    QString what;
    double startSeconds; // on the monotonic clock, to match a profiler's timeline (perf record -k mono)
};

double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

/// Times the window repaints the event loop delivers (the repaint of what was marked dirty since the last one)
/// and, while `tracing`, every event delivered from the loop itself (not from inside another one).
class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;
    qint64 repaintNs = 0;
    qint64 repaintCpuNs = 0;
    bool tracing = false;
    std::vector<TracedEvent> traced;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (tracing && m_depth == 0) {
            const QString what = QStringLiteral("%1 %2 (%3)")
                                     .arg(QString::fromLatin1(receiver->metaObject()->className()),
                                          receiver->objectName())
                                     .arg(int(event->type()));
            const double start = monotonicSeconds();
            const qint64 cpu = threadCpuNs();
            ++m_depth;
            const bool handled = timedNotify(receiver, event);
            --m_depth;
            traced.push_back({threadCpuNs() - cpu, what, start});
            return handled;
        }
        if (tracing && event->type() == QEvent::Paint) {
            const qint64 cpu = threadCpuNs();
            const bool handled = QApplication::notify(receiver, event);
            auto &paint = painted[QString::fromLatin1(receiver->metaObject()->className())];
            paint.first += 1;
            paint.second += threadCpuNs() - cpu;
            if (static_cast<QWidget *>(receiver)->parentWidget() == nullptr
                || static_cast<QWidget *>(receiver)->parentWidget()->isWindow()) {
                const QRect dirty = static_cast<QPaintEvent *>(event)->region().boundingRect();
                windowAreas << QStringLiteral("%1 %2,%3 %4x%5")
                                   .arg(QString::fromLatin1(receiver->metaObject()->className()))
                                   .arg(dirty.x()).arg(dirty.y()).arg(dirty.width()).arg(dirty.height());
            }
            return handled;
        }
        ++m_depth;
        const bool handled = timedNotify(receiver, event);
        --m_depth;
        return handled;
    }

    /// While `tracing`: by widget class, the paint events delivered and the GUI-thread CPU they took.
    QHash<QString, std::pair<int, qint64>> painted;
    /// While `tracing`: the areas the window's own children repainted, in order.
    QStringList windowAreas;

private:
    int m_depth = 0;

    bool timedNotify(QObject *receiver, QEvent *event)
    {
        if (event->type() != QEvent::UpdateRequest || !receiver->isWidgetType()
            || !static_cast<QWidget *>(receiver)->isWindow())
            return QApplication::notify(receiver, event);
        QElapsedTimer clock;
        clock.start();
        const qint64 cpu = threadCpuNs();
        const bool handled = QApplication::notify(receiver, event);
        repaintNs += clock.nsecsElapsed();
        repaintCpuNs += threadCpuNs() - cpu;
        return handled;
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

/// Repaints `widget` at once: the wall and CPU milliseconds it took.
std::pair<double, double> paintMs(QWidget *widget)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 cpu = threadCpuNs();
    widget->repaint();
    return {double(clock.nsecsElapsed()) / 1e6, double(threadCpuNs() - cpu) / 1e6};
}

template <class T> T *find(QWidget *window, const QString &name)
{
    for (T *candidate : window->findChildren<T *>(name))
        if (candidate->isVisibleTo(window))
            return candidate;
    return nullptr;
}

struct Rig {
    QTemporaryDir scratch;
    NoDesktop desktop;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindow> window;

    Rig()
    {
        settings = std::make_unique<Settings>(scratch.filePath(QStringLiteral("settings.ini")));
        services = std::make_unique<AppServices>(settings->store());
        model = std::make_unique<AppModel>(*settings, std::make_unique<Updater>());
        window = std::make_unique<MainWindow>(*model, *services, desktop);
        window->show();
        model->select(*ToolCatalog::tool(QStringLiteral("video.subtitles")));
    }

    void drop(const QString &clip)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(clip)});
        const QPoint middle = window->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        QDropEvent dropped(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &dropped);
    }

    bool ready(int count)
    {
        return QTest::qWaitFor([&] {
            auto *editor = find<CaptionEditor>(window.get(), QStringLiteral("captionEditor"));
            return editor && model->toolModel<SubtitlesModel>(ToolIds::videoSubtitles)->captions().size() == count && editor->list()->rows()->rowCount() == count;
        }, 60000);
    }
};

/// The caption rows that exist as widgets (the rest are painted).
int liveRows(const CaptionList *list)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return int(list->findChildren<CaptionRow *>().size());
}

void report(const char *name, int count, const std::vector<double> &paints, qint64 stall, int rows)
{
    std::printf("%s|%d|%.2f|%.2f|%lld|%d|\n", name, count, median(paints),
                paints.empty() ? 0.0 : *std::max_element(paints.begin(), paints.end()), static_cast<long long>(stall), rows);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    TimedApplication app(argc, argv);
    ApplicationLook::install(); // as the application does
    if (argc < 2) {
        std::fprintf(stderr, "usage: pellovane-bench-subtitles <60-s clip> [arrive]\n");
        return 2;
    }
    const QString clip = QString::fromLocal8Bit(argv[1]);
    // As the application does first thing at start-up: the preview player's media framework starts on a
    // thread of its own, not inside the first preview the captions' arrival shows.
    const MediaBackendWarmup mediaWarmup;

    {
        // 200 captions arriving.
        Rig rig;
        rig.model->toolModel<SubtitlesModel>(ToolIds::videoSubtitles)->setTranscriberMaker([] { return std::make_unique<ScriptedEngine>(200); });
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(1);
        QElapsedTimer gap;
        qint64 longest = 0;
        qint64 cpuMark = 0;
        qint64 longestCpu = 0;
        QObject::connect(&beat, &QTimer::timeout, [&] {
            longest = std::max(longest, gap.restart());
            const qint64 now = threadCpuNs();
            longestCpu = std::max(longestCpu, now - cpuMark);
            cpuMark = now;
        });
        // From the engine's last report, so that opening the clip itself is not counted.
        QObject::connect(rig.model->toolModel<SubtitlesModel>(ToolIds::videoSubtitles), &SubtitlesModel::phaseChanged, &beat, [&] {
            if (rig.model->toolModel<SubtitlesModel>(ToolIds::videoSubtitles)->phase().kind() == SubtitlesPhase::Kind::transcribing && !beat.isActive()) {
                gap.start();
                cpuMark = threadCpuNs();
                beat.start();
                app.tracing = argc > 2;
            }
        });
        rig.drop(clip);
        if (!rig.ready(200))
            return 1;
        QTest::qWait(200);
        beat.stop();
        auto *list = find<CaptionList>(rig.window.get(), QStringLiteral("captionList"));
        report("arrive", 200, {}, longest, liveRows(list));
        report("arrive cpu", 200, {}, longestCpu / 1'000'000, liveRows(list));
        if (argc > 2 && qstrcmp(argv[2], "arrive") == 0) {
            app.tracing = false;
            std::sort(app.traced.begin(), app.traced.end(),
                      [](const TracedEvent &a, const TracedEvent &b) { return a.cpuNs > b.cpuNs; });
            for (std::size_t i = 0; i < std::min<std::size_t>(12, app.traced.size()); ++i)
                std::fprintf(stderr, "%8.2f ms  at %.6f  %s\n", double(app.traced[i].cpuNs) / 1e6,
                             app.traced[i].startSeconds, qPrintable(app.traced[i].what));
            std::vector<std::pair<QString, std::pair<int, qint64>>> paints;
            for (auto it = app.painted.cbegin(); it != app.painted.cend(); ++it)
                paints.emplace_back(it.key(), it.value());
            std::sort(paints.begin(), paints.end(), [](const auto &a, const auto &b) { return a.second.second > b.second.second; });
            for (std::size_t i = 0; i < std::min<std::size_t>(15, paints.size()); ++i)
                std::fprintf(stderr, "paint %8.2f ms %5d × %s\n", double(paints[i].second.second) / 1e6,
                             paints[i].second.first, qPrintable(paints[i].first));
            for (const QString &area : std::as_const(app.windowAreas))
                std::fprintf(stderr, "repainted %s\n", qPrintable(area));
            return 0;
        }

        // The scripted scrub over the same 60-s clip.
        auto *preview = find<SubtitlePreview>(rig.window.get(), QStringLiteral("subtitlePreview"));
        auto *stage = find<QWidget>(rig.window.get(), QStringLiteral("subtitlesStage.editor"));
        std::vector<double> paints, paintsCpu, whole, wholeCpu;
        int most = 0;
        for (int step = 0; step <= 600; ++step) {
            app.repaintNs = 0;
            app.repaintCpuNs = 0;
            preview->userSeek(step * 0.1);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(); // a repaint still queued belongs to this step
            paints.push_back(double(app.repaintNs) / 1e6);
            paintsCpu.push_back(double(app.repaintCpuNs) / 1e6);
            const auto [wall, cpu] = paintMs(stage);
            whole.push_back(wall);
            wholeCpu.push_back(cpu);
            most = std::max(most, liveRows(list));
        }
        report("scrub", 601, paints, 0, most);
        report("scrub cpu", 601, paintsCpu, 0, most);
        report("scrub whole", 601, whole, 0, most);
        report("scrub whole cpu", 601, wholeCpu, 0, most);
    }
    {
        // Wheel scrolling through 1,200 captions.
        Rig rig;
        rig.model->toolModel<SubtitlesModel>(ToolIds::videoSubtitles)->setTranscriberMaker([] { return std::make_unique<ScriptedEngine>(1200); });
        rig.drop(clip);
        if (!rig.ready(1200))
            return 1;
        auto *list = find<CaptionList>(rig.window.get(), QStringLiteral("captionList"));
        std::vector<double> paints, paintsCpu;
        int most = 0;
        int notches = 0;
        while (list->verticalScrollBar()->value() < list->verticalScrollBar()->maximum() && notches < 5000) {
            const QPointF at = list->viewport()->rect().center();
            QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(list->viewport(), &wheel);
            QCoreApplication::processEvents();
            const auto [wall, cpu] = paintMs(list->viewport());
            paints.push_back(wall);
            paintsCpu.push_back(cpu);
            most = std::max(most, liveRows(list));
            ++notches;
        }
        report("wheel", 1200, paints, 0, most);
        report("wheel cpu", 1200, paintsCpu, 0, most);
    }
    return 0;
}
