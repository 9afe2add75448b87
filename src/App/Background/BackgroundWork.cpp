#include "App/Background/BackgroundWork.h"

#include "Engine/JobRunner.h"
#include "Platform/Core/GuiDelivery.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <array>
#include <utility>

BackgroundWork::BackgroundWork(Lane which, QObject *parent) : BackgroundWork(lane(which), parent) {}

BackgroundWork::BackgroundWork(QThreadPool &pool, QObject *parent)
    : QObject(parent), m_start([&pool](std::function<void()> task) { pool.start(std::move(task)); })
{
}

BackgroundWork::BackgroundWork(WorkQueue &queue, QObject *parent)
    : QObject(parent), m_start([&queue](std::function<void()> task) { queue.post(std::move(task)); })
{
}

BackgroundWork::~BackgroundWork()
{
    m_token.cancel();
}

BackgroundWork::LaneSizes BackgroundWork::laneSizes(int idealThreads)
{
    // Every lane has a thread, so no kind of work waits for another; the cores beyond those go to the lanes
    // one at a time in turn, until each has what it can use or none is left. Light look-ups use as many as
    // the runner's light jobs; decoding, language runs and lengthy work two (one decoding while another waits
    // on a file, a chat answering while a summary runs, a transcription while duplicates are looked for); the
    // application's own small files one.
    LaneSizes sizes;
    const std::array<std::pair<int *, int>, kLaneCount> wanted{{
        {&sizes.light, JobRunner::maxLightConcurrency(idealThreads)},
        {&sizes.heavy, 2},
        {&sizes.language, 2},
        {&sizes.lengthy, 2},
        {&sizes.io, 1},
    }};
    int spare = std::max(idealThreads, kLaneCount) - sizes.total();
    for (bool grew = true; grew && spare > 0;) {
        grew = false;
        for (const auto &[size, most] : wanted) {
            if (spare > 0 && *size < most) {
                ++*size;
                --spare;
                grew = true;
            }
        }
    }
    return sizes;
}

int BackgroundWork::LaneSizes::of(Lane lane) const
{
    switch (lane) {
    case Lane::light:
        return light;
    case Lane::heavy:
        return heavy;
    case Lane::io:
        return io;
    case Lane::language:
        return language;
    case Lane::lengthy:
        return lengthy;
    }
    return 1;
}

QThreadPool &BackgroundWork::lane(Lane which)
{
    static std::array<QThreadPool, kLaneCount> lanes;
    static const bool sized = [] {
        const LaneSizes sizes = laneSizes(QThread::idealThreadCount());
        for (const Lane each : kLanes)
            lanes[std::size_t(each)].setMaxThreadCount(sizes.of(each));
        // Work still running when the application object goes is waited for there, while the program and
        // the libraries it calls into are whole; each honours its token, which its owner fired. Waiting
        // only in the pools' own destructors, at exit, raced the libraries' exit-time teardown (a model
        // still loading when the runtime it loads into was torn down). A queue drains within its lane, so a
        // chat history saved at quit is written before this returns.
        qAddPostRoutine([] {
            for (QThreadPool &pool : lanes)
                pool.waitForDone();
        });
        return true;
    }();
    Q_UNUSED(sized);
    return lanes[std::size_t(which)];
}

WorkQueue &BackgroundWork::appFiles()
{
    // Made after the lanes, so it goes before them.
    static WorkQueue files(lane(Lane::io));
    return files;
}

quint64 BackgroundWork::run(std::function<void(const CancelToken &)> work, std::function<void()> done,
                            std::function<void(std::exception_ptr)> failed)
{
    return run<bool>(
        [work = std::move(work)](const CancelToken &token) {
            work(token);
            return true;
        },
        [done = std::move(done)](bool) {
            if (done)
                done();
        },
        std::move(failed));
}

void BackgroundWork::invalidate()
{
    m_token.cancel();
    m_token = CancelToken();
    ++m_generation;
}

quint64 BackgroundWork::begin()
{
    invalidate();
    return m_generation;
}

void BackgroundWork::deliver(const QPointer<BackgroundWork> &self, quint64 generation,
                             std::function<void()> applyOnGui)
{
    deliverIfAlive(self, [generation, applyOnGui = std::move(applyOnGui)](BackgroundWork &work) {
        if (work.isCurrent(generation))
            applyOnGui();
    });
}
