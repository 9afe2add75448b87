#pragma once

#include <thread>

/// Starts the preview player's media framework on a thread of its own. The framework's first start (its
/// plug-in registry read, its formats listed, its devices looked for) takes about a tenth of a second, far
/// more when the registry has to be rebuilt; made at start-up, it is done before the first preview player
/// is made (on a thread of its own, see `HeroPlayerBackend`), which then only makes the player. A picture
/// sink is made and dropped too, so the first preview's sink, made on the GUI thread, loads no modules. A plain
/// thread rather than a Qt one: the framework's device watch attaches to the calling thread's default GLib
/// context, which must be the one the GUI thread runs, not that of a player's thread, which ends with its
/// player. The destructor waits for the start to finish. GUI thread.
class MediaBackendWarmup final {
public:
    MediaBackendWarmup();
    ~MediaBackendWarmup();
    MediaBackendWarmup(const MediaBackendWarmup &) = delete;
    MediaBackendWarmup &operator=(const MediaBackendWarmup &) = delete;

private:
    std::thread m_thread;
};
