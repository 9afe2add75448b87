// The preview player alone, as the replace-audio editor uses it, for bench/audio-screens/run-player:
//  - player-create: a player made for a 1080p video and shown on a surface, until its first frame is painted
//    and 0.3 s more;
//  - player-swap: while that one plays, a new player for the same video made to take over as the editor does
//    after a rebuild (the old one torn down and deleted, the new one shown, moved to the old playhead and
//    played): the time until the new one plays on from there;
//  - player-teardown: the playing player torn down, taken off the surface and deleted, watched for 1 s.
// Prints "case|1|result ms|longest GUI stall ms|longest stretch of GUI-thread CPU between heartbeats ms|longest
// blocked stretch ms|", the result being the time watched, or for the swap the time to playing. The stall is
// the longest gap of a 5-ms heartbeat; blocked is the part of a gap the GUI thread spent neither running nor
// waiting for a processor. Built with the project; not a test.
//
//   pellovane-bench-player-swap <1080p clip>

#include "UI/Components/HeroPlayerController.h"
#include "UI/Components/MediaBackendWarmup.h"
#include "UI/Components/PlayerSurface.h"
#include "UI/Shell/ApplicationLook.h"

#include "GuiThreadWatch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

namespace {

using namespace GuiThreadWatch;

void show(PlayerSurface &surface, HeroPlayerController *player)
{
    surface.setController(player);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ApplicationLook::install(); // as the application does
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <1080p clip>\n", argv[0]);
        return 2;
    }
    const auto fail = [](const char *why) {
        std::fprintf(stderr, "%s\n", why);
        return 1;
    };
    const QUrl clip = QUrl::fromLocalFile(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    {
        MediaBackendWarmup warmup; // as the application starts the media framework, before any player
    }
    PlayerSurface surface;
    surface.resize(960, 540);
    surface.show();
    int framesShown = 0;
    QObject::connect(&surface, &PlayerSurface::frameShown, [&] { ++framesShown; });
    runFor(300);

    std::optional<Heartbeat> creating(std::in_place);
    auto *player = new HeroPlayerController(clip, 60);
    show(surface, player);
    if (!runUntil([&] { return framesShown > 0 && player->isSettled(); }, 30000))
        return fail("the first player never showed its first frame");
    runFor(300);
    creating->report("player-create", creating->elapsedMs());
    creating.reset();

    player->togglePlay();
    if (!runUntil([&] { return player->playhead() > 1.0; }, 30000))
        return fail("the first player never played");
    const double resumeAt = player->playhead();
    std::optional<Heartbeat> swapping(std::in_place);
    player->tearDown();
    player->deleteLater();
    player = new HeroPlayerController(clip, 60);
    show(surface, player);
    player->scrub(resumeAt);
    player->togglePlay();
    if (!runUntil([&] { return player->playhead() > resumeAt; }, 30000))
        return fail("the new player never played on");
    swapping->report("player-swap", swapping->elapsedMs());
    swapping.reset();
    runFor(1000);

    std::optional<Heartbeat> tearing(std::in_place);
    player->tearDown();
    surface.setPlayer(nullptr);
    delete player;
    runFor(1000);
    tearing->report("player-teardown", tearing->elapsedMs());
    tearing.reset();
    return 0;
}
