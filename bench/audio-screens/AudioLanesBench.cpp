// Replays scripted mouse drags on the replace-audio editor in the main window, for bench/audio-screens/run:
//  - rebuild: with two clips on a 1080p video, playing, the first clip moved: the time from the release to
//    the new preview playing on from where the old one was, with the longest gap of a 5-ms heartbeat over that
//    time;
//  - lane-move, lane-trim-start, lane-trim-end, lane-slip: a clip moved, trimmed at either edge and slipped,
//    over three lanes, each frame's paint timed;
//  - playhead-scrub: the playhead dragged across the timeline, each repaint timed: the playhead's own and,
//    once the seek's picture has come from the player, the preview's;
//  - leave-tool: the tool left for the home screen while its preview plays, the heartbeat watched for 1.5 s;
//  - player-create: a preview player made for the 1080p video, watched until it has opened the file and 0.5 s
//    more; player-teardown: that player torn down and deleted, watched for 1 s.
// Prints one line per case: "case|frames|median ms|worst ms|median CPU ms|worst CPU ms|", the CPU figures
// being the GUI thread's own time in the repaint. The heartbeat cases print "case|1|result ms|longest stall
// ms|longest stretch of GUI-thread CPU between heartbeats ms|longest blocked stretch ms|", the result being
// the release-to-playing time for rebuild and how long the case was watched for the others; blocked is the
// part of a gap the GUI thread spent neither running nor waiting for a processor.

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/Settings.h"
#include "App/ToolModels/ReplaceAudioModel.h"
#include "App/Updater.h"
#include "Model/ToolCatalog.h"
#include "Model/ToolIds.h"
#include "Platform/Desktop/Desktop.h"
#include "UI/Audio/AudioClipLane.h"
#include "UI/Audio/ReplaceAudioEditor.h"
#include "UI/Audio/ReplaceAudioPlayback.h"
#include "UI/Audio/ReplacePreviewBuilder.h"
#include "UI/Components/HeroPlayerController.h"
#include "UI/Shell/ApplicationLook.h"
#include "UI/Shell/MainWindow.h"
#include "GuiThreadWatch.h"
#include "WindowBench.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

namespace {

using namespace GuiThreadWatch;
using namespace WindowBench;

ReplaceAudioEditor *editorOf(QWidget &window)
{
    for (auto *candidate : window.findChildren<ReplaceAudioEditor *>())
        if (candidate->isVisibleTo(&window))
            return candidate;
    return nullptr;
}

bool previewReady(ReplaceAudioEditor *editor)
{
    return editor->hasPlayer() && !editor->previewBuilder()->isBuilding() && !editor->previewPath().isEmpty();
}

/// Prints "name|frames|median ms|worst ms|median CPU ms|worst CPU ms|".
void reportPaints(const char *name, QList<double> wall, QList<double> cpu)
{
    if (wall.isEmpty()) {
        std::printf("%s|0|-|-|-|-|\n", name);
        return;
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%s|%lld|%.2f|%.2f|%.2f|%.2f|\n", name, static_cast<long long>(wall.size()), wall.at(wall.size() / 2),
                wall.last(), cpu.at(cpu.size() / 2), cpu.last());
    std::fflush(stdout);
}

/// Times every repaint of one window, whenever it runs: the ones an event asks for at once and the ones that
/// come later (a player's picture).
class PaintTimer final : public QObject {
public:
    explicit PaintTimer(QWidget &window) : m_window(window)
    {
        window.installEventFilter(this);
        window.windowHandle()->installEventFilter(this);
    }
    ~PaintTimer() override
    {
        m_window.removeEventFilter(this);
        m_window.windowHandle()->removeEventFilter(this);
    }

    struct Frames {
        QList<double> wall;
        QList<double> cpu;
    };

    QList<double> frames;    ///< wall ms
    QList<double> cpuFrames; ///< the GUI thread's CPU ms, which other programs' load does not inflate

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest || m_inside)
            return false;
        m_inside = true;
        const double cpuBefore = threadCpuMs();
        QElapsedTimer clock;
        clock.start();
        watched->event(event);
        frames << clock.nsecsElapsed() / 1e6;
        cpuFrames << threadCpuMs() - cpuBefore;
        m_inside = false;
        return true;
    }

private:
    QWidget &m_window;
    bool m_inside = false;
};

/// The playhead dragged `dx` pixels in `steps` moves, each in the timeline's coordinates (the handle follows
/// the pointer, so its own coordinates shift under it). After each move the repaint it asked for runs, then
/// the seek's picture is awaited and its repaint timed too.
PaintTimer::Frames timedScrub(QWidget &window, ReplaceAudioEditor *editor, double dx, int steps = 60)
{
    QWidget *handle = editor->playheadHandle();
    QWidget *timeline = handle->parentWidget();
    const QPointF from = handle->geometry().center();
    const auto send = [&](QEvent::Type type, QPointF inTimeline, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF at = handle->mapFrom(timeline, inTimeline);
        QMouseEvent event(type, at, handle->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &event);
    };
    settle();
    PaintTimer paints(window);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    frame(window);
    for (int step = 1; step <= steps; ++step) {
        send(QEvent::MouseMove, from + QPointF(dx * step / steps, 0), Qt::NoButton, Qt::LeftButton);
        frame(window);
        HeroPlayerController *player = editor->player();
        if (!QTest::qWaitFor([&] { return !player || player->isSettled(); }, 3000))
            std::fprintf(stderr, "a seek's picture never came at step %d\n", step);
        // The surface converts the picture on its own thread and then asks for its repaint.
        QTest::qWait(15);
    }
    send(QEvent::MouseButtonRelease, from + QPointF(dx, 0), Qt::LeftButton, Qt::NoButton);
    settle();
    return {paints.frames, paints.cpuFrames};
}

/// A scripted drag on a lane, with every repaint timed.
PaintTimer::Frames timedLaneDrag(QWidget &window, QWidget *lane, QPointF from, QPointF to)
{
    PaintTimer paints(window);
    timedDrag(window, lane, from, to);
    return {paints.frames, paints.cpuFrames};
}

void report(const char *name, const PaintTimer::Frames &frames)
{
    reportPaints(name, frames.wall, frames.cpu);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ApplicationLook::install(); // as the application does
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: %s <1080p clip> <song> <voice> <third audio>\n", argv[0]);
        return 2;
    }
    QList<QUrl> urls;
    for (const QString &argument : arguments)
        urls << QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath());
    QTemporaryDir scratch;
    Settings settings(scratch.filePath(QStringLiteral("settings.ini")));
    AppServices services(settings.store());
    NoDesktop desktop;
    AppModel model(settings, std::make_unique<Updater>());
    MainWindow window(model, services, desktop);
    window.resize(1280, 900);
    window.show();
    const auto fail = [](const char *why) {
        std::fprintf(stderr, "%s\n", why);
        return 1;
    };
    if (!QTest::qWaitForWindowExposed(&window))
        return fail("the window never showed");
    model.select(*ToolCatalog::tool(QStringLiteral("video.replaceAudio")));
    drop(window, urls.mid(0, 3));
    ReplaceAudioModel *replace = model.toolModel<ReplaceAudioModel>(ToolIds::videoReplaceAudio);
    const auto clipsKnown = [&](int count) {
        return [&, count] {
            const QList<AudioClip> &clips = replace->clips();
            return clips.size() == count
                && std::all_of(clips.begin(), clips.end(), [](const AudioClip &c) { return c.sourceDuration > 0; });
        };
    };
    if (!QTest::qWaitFor(clipsKnown(2), 60000))
        return fail("the two clips never came");
    ReplaceAudioEditor *editor = nullptr;
    if (!QTest::qWaitFor([&] { return (editor = editorOf(window)) != nullptr; }, 10000))
        return fail("no editor");
    if (!QTest::qWaitFor([&] { return previewReady(editor); }, 60000))
        return fail("no preview");

    // Rebuild: playing, the first clip moved; from the release until the new preview plays.
    editor->togglePlay();
    if (!QTest::qWaitFor([&] { return editor->playback()->isPlaying(); }, 10000))
        return fail("never played");
    QTest::qWait(500);
    AudioClipLane *first = editor->lanes().first();
    const QPointF bar = first->partRect(AudioClipLane::Part::bar).center();
    QTest::mousePress(first, Qt::LeftButton, {}, bar.toPoint());
    for (int step = 1; step <= 10; ++step) {
        const QPointF at = bar + QPointF(8.0 * step, 0);
        QMouseEvent move(QEvent::MouseMove, at, first->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(first, &move);
    }
    bool swapped = false;
    QObject::connect(editor, &ReplaceAudioEditor::previewChanged, [&] { swapped = true; });
    const double resumeAt = editor->playback()->playhead();
    const QPointF end = bar + QPointF(80, 0);
    QMouseEvent release(QEvent::MouseButtonRelease, end, first->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    std::optional<Heartbeat> rebuild(std::in_place);
    QCoreApplication::sendEvent(first, &release);
    // Playing on: the new preview's playhead, which follows its player, has gone past where the old one was.
    const bool playing = runUntil([&] {
        return swapped && editor->player() && editor->playback()->isPlaying()
            && editor->playback()->playhead() > resumeAt;
    }, 60000);
    if (!playing)
        return fail("the new preview never played");
    rebuild->report("rebuild", rebuild->elapsedMs());
    rebuild.reset();
    editor->togglePlay();
    settle();

    // Three lanes: move, trim either edge, slip.
    model.addSlotAudios({urls.at(3)});
    if (!QTest::qWaitFor(clipsKnown(3), 60000))
        return fail("the third clip never came");
    settle();
    QTest::qWait(300);
    QList<AudioClipLane *> lanes = editor->lanes();
    AudioClipLane *lane = lanes.at(0);
    QPointF from = lane->partRect(AudioClipLane::Part::bar).center();
    report("lane-move", timedLaneDrag(window, lane, from, from + QPointF(200, 0)));
    lane = lanes.at(1);
    from = lane->partRect(AudioClipLane::Part::startHandle).center();
    report("lane-trim-start", timedLaneDrag(window, lane, from, from + QPointF(150, 0)));
    lane = lanes.at(2);
    from = lane->partRect(AudioClipLane::Part::endHandle).center();
    report("lane-trim-end", timedLaneDrag(window, lane, from, from + QPointF(-200, 0)));
    settle();
    from = lane->partRect(AudioClipLane::Part::window).center();
    report("lane-slip", timedLaneDrag(window, lane, from, from + QPointF(250, 0)));
    report("playhead-scrub", timedScrub(window, editor, 600));

    // Leaving the tool while its preview plays: the editor lets its player go.
    settle();
    editor->togglePlay();
    if (!QTest::qWaitFor([&] { return editor->playback()->playhead() > 0.5; }, 10000))
        return fail("the preview never played before leaving");
    std::optional<Heartbeat> leaving(std::in_place);
    model.goHome();
    runFor(1500);
    leaving->report("leave-tool", leaving->elapsedMs());
    leaving.reset();

    // A preview player made, as a view makes one when it shows, then let go of.
    std::optional<Heartbeat> creating(std::in_place);
    auto *player = new HeroPlayerController(urls.at(0), 1.0, &window);
    // Open: the file's own length (60 s) has replaced the one given.
    if (!runUntil([&] { return player->duration() > 30; }, 30000))
        return fail("the player never opened the video");
    runFor(500);
    creating->report("player-create", creating->elapsedMs());
    creating.reset();
    std::optional<Heartbeat> tearing(std::in_place);
    player->tearDown();
    delete player;
    runFor(1000);
    tearing->report("player-teardown", tearing->elapsedMs());
    tearing.reset();
    return 0;
}
