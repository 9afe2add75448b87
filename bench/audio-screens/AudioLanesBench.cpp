// Replays scripted mouse drags on the replace-audio editor in the main window, for bench/audio-screens/run:
//  - rebuild: with two clips on a 1080p video, playing, the first clip moved: the time from the release to
//    the new preview playing, with the longest gap of a 5-ms heartbeat over that time;
//  - lane-move, lane-trim-start, lane-trim-end, lane-slip: a clip moved, trimmed at either edge and slipped,
//    over three lanes, each frame's paint timed;
//  - playhead-scrub: the playhead dragged across the timeline, each frame's paint timed.
// Prints one line per case: "case|frames|median ms|worst ms|" (for rebuild: "rebuild|1|release-to-playing ms|
// longest stall ms|").

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/Settings.h"
#include "App/ToolModels/ReplaceAudioModel.h"
#include "Model/ToolCatalog.h"
#include "Platform/Desktop/Desktop.h"
#include "UI/Audio/AudioClipLane.h"
#include "UI/Audio/ReplaceAudioEditor.h"
#include "UI/Audio/ReplaceAudioPlayback.h"
#include "UI/Audio/ReplacePreviewBuilder.h"
#include "UI/Components/HeroPlayerController.h"
#include "UI/Shell/MainWindow.h"
#include "WindowBench.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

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

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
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
    ReplaceAudioModel *replace = model.replaceAudio();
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
    QElapsedTimer beat;
    qint64 lastBeat = 0;
    qint64 longestGap = 0;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = beat.nsecsElapsed();
        longestGap = std::max(longestGap, now - lastBeat);
        lastBeat = now;
    });
    bool swapped = false;
    QObject::connect(editor, &ReplaceAudioEditor::previewChanged, [&] { swapped = true; });
    QElapsedTimer releaseToPlaying;
    const QPointF end = bar + QPointF(80, 0);
    QMouseEvent release(QEvent::MouseButtonRelease, end, first->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    beat.start();
    heartbeat.start();
    releaseToPlaying.start();
    QCoreApplication::sendEvent(first, &release);
    const bool playing = QTest::qWaitFor([&] {
        return swapped && editor->player() && editor->player()->player().playbackState() == QMediaPlayer::PlayingState
            && editor->player()->player().position() > 0;
    }, 60000);
    const double elapsed = releaseToPlaying.nsecsElapsed() / 1e6;
    heartbeat.stop();
    if (!playing)
        return fail("the new preview never played");
    std::printf("rebuild|1|%.1f|%.1f|\n", elapsed, longestGap / 1e6);
    std::fflush(stdout);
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
    report("lane-move", timedDrag(window, lane, from, from + QPointF(200, 0)));
    lane = lanes.at(1);
    from = lane->partRect(AudioClipLane::Part::startHandle).center();
    report("lane-trim-start", timedDrag(window, lane, from, from + QPointF(150, 0)));
    lane = lanes.at(2);
    from = lane->partRect(AudioClipLane::Part::endHandle).center();
    report("lane-trim-end", timedDrag(window, lane, from, from + QPointF(-200, 0)));
    settle();
    from = lane->partRect(AudioClipLane::Part::window).center();
    report("lane-slip", timedDrag(window, lane, from, from + QPointF(250, 0)));
    QWidget *playhead = editor->playheadHandle();
    from = playhead->rect().center();
    report("playhead-scrub", timedDrag(window, playhead, from, from + QPointF(600, 0)));
    return 0;
}
