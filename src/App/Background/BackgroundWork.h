#pragma once

#include "Platform/Core/CancelToken.h"
#include "Platform/Core/WorkQueue.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

/// Runs a tool model's blocking look-ups (keyframes, previews, PDF reading, transcription) off the GUI thread
/// and hands their results back to it, newest request only. Each `run` starts a new generation: the token of
/// the previous one fires, and a result that arrives for an older generation is dropped unseen. Results are
/// applied on the GUI thread (`deliverIfAlive`); nothing is applied once the owner is gone.
///
/// All work the application does off the GUI thread, apart from the batch runner's jobs, runs in one of the
/// lanes below: a pool of threads each, sized together so that they never hold more threads between them
/// than the machine has cores (or one per lane on a smaller machine). Work that must not overlap with its
/// own kind waits in a `WorkQueue` over a lane. App/Background/README.md lists every thread the program starts.
///
/// GUI thread. Every owner names the lane its work runs in: work that takes seconds or minutes goes to the
/// lengthy lane, so that it never holds back the look-ups, previews and player frames of the other lanes.
/// Work must honour its token, since the destructor of the owner does not wait for it.
class BackgroundWork : public QObject {
    Q_OBJECT

public:
    /// What kind of work a lane runs, so that one kind never waits behind another.
    enum class Lane {
        light,    ///< short look-ups (a file's facts, a folder's listing, a key frame) and the player's frames
        heavy,    ///< decoding: thumbnails, waveforms, film strips, PDF pages
        io,       ///< reading and writing the application's own small files (chat histories, licences)
        language, ///< language model runs, minutes long: never in the way of the previews
        lengthy,  ///< other work of seconds to minutes: transcription with its model download, duplicate
                  ///< analysis, background-removal and upscaling previews, GIF and replace-audio previews
    };
    static constexpr int kLaneCount = 5;
    /// Every lane, once.
    static constexpr std::array<Lane, kLaneCount> kLanes{Lane::light, Lane::heavy, Lane::io, Lane::language,
                                                         Lane::lengthy};

    /// The threads of each lane on a machine with `idealThreads` cores: at least one each, together no more
    /// than `max(idealThreads, kLaneCount)`.
    struct LaneSizes {
        int light = 1;
        int heavy = 1;
        int io = 1;
        int language = 1;
        int lengthy = 1;
        int total() const { return light + heavy + io + language + lengthy; }
        /// The threads of `lane`.
        int of(Lane lane) const;
    };
    static LaneSizes laneSizes(int idealThreads);

    /// Hands a running request's reports (a status text) to the GUI thread, where each is applied only
    /// while that request is still the newest and the owner lives. Copyable; any thread.
    class Reporter {
    public:
        void post(std::function<void()> applyOnGui) const { deliver(m_self, m_generation, std::move(applyOnGui)); }

    private:
        friend class BackgroundWork;
        Reporter(QPointer<BackgroundWork> self, quint64 generation) : m_self(std::move(self)), m_generation(generation) {}
        QPointer<BackgroundWork> m_self;
        quint64 m_generation;
    };

    /// Runs the work in `lane`.
    explicit BackgroundWork(Lane lane, QObject *parent = nullptr);
    /// Runs the work on `pool` (not owned; it must outlive the work) instead of a lane.
    explicit BackgroundWork(QThreadPool &pool, QObject *parent = nullptr);
    /// Runs the work in `queue` (not owned; it must outlive this object), behind what it holds already.
    explicit BackgroundWork(WorkQueue &queue, QObject *parent = nullptr);
    ~BackgroundWork() override;

    /// The pool of `lane`, made on first use and waited for when the application object goes.
    static QThreadPool &lane(Lane lane);
    /// The application's own small files (chat histories), read and written in the io lane one at a time,
    /// in the order asked. It lasts as long as the lanes, so a save asked for just before its owner went is
    /// still written before the application object goes.
    static WorkQueue &appFiles();

    /// The generation of the newest `run`; 0 before the first.
    quint64 generation() const { return m_generation; }
    /// True while `generation` is still the newest.
    bool isCurrent(quint64 generation) const { return generation == m_generation; }

    /// Fires the current token and makes every result in flight stale.
    void invalidate();

    /// Runs `work` on the pool with a fresh token. When it returns, `apply` receives its value on the GUI
    /// thread, if this is still the newest request. A `Cancelled` from `work` applies nothing; any other
    /// exception reaches `failed` (if given) the same way. Returns the request's generation.
    template <class Result>
    quint64 run(std::function<Result(const CancelToken &)> work, std::function<void(Result)> apply,
                std::function<void(std::exception_ptr)> failed = {})
    {
        return runReporting<Result>(
            [work = std::move(work)](const CancelToken &token, const Reporter &) { return work(token); },
            std::move(apply), std::move(failed));
    }

    /// `run` for work that gives no value: `done` (if given) runs on the GUI thread once it returned.
    quint64 run(std::function<void(const CancelToken &)> work, std::function<void()> done = {},
                std::function<void(std::exception_ptr)> failed = {});

    /// `run` for work that reports along the way through its `Reporter`.
    template <class Result>
    quint64 runReporting(std::function<Result(const CancelToken &, const Reporter &)> work,
                         std::function<void(Result)> apply, std::function<void(std::exception_ptr)> failed = {})
    {
        const quint64 generation = begin();
        const CancelToken token = m_token;
        QPointer<BackgroundWork> self(this);
        const Reporter reporter(self, generation);
        m_start([self, generation, token, reporter, work = std::move(work), apply = std::move(apply),
                      failed = std::move(failed)]() mutable {
            auto outcome = std::make_shared<std::optional<Result>>();
            std::exception_ptr error;
            try {
                outcome->emplace(work(token, reporter));
            } catch (const Cancelled &) {
                return;
            } catch (...) {
                error = std::current_exception();
            }
            deliver(self, generation, [outcome, error, apply = std::move(apply), failed = std::move(failed)] {
                if (error) {
                    if (failed)
                        failed(error);
                } else {
                    apply(std::move(**outcome));
                }
            });
        });
        return generation;
    }

private:
    quint64 begin();
    /// Queues `applyOnGui` to the GUI thread, where it runs only if `self` lives and `generation` is current.
    static void deliver(const QPointer<BackgroundWork> &self, quint64 generation,
                        std::function<void()> applyOnGui);

    /// Hands a task to the pool or queue the work runs on.
    std::function<void(std::function<void()>)> m_start;
    quint64 m_generation = 0;
    CancelToken m_token;
};
