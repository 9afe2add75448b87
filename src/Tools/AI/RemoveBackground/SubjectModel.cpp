/*
 * Lends out a segmentation model that is loaded on demand and freed after a quiet spell. `mask`
 * brackets each run with `acquire` and `release`, which count the runs in progress under one
 * mutex. A background thread in `keepWarm` watches that count and the time of last use to decide
 * when the model goes. Loading holds the mutex, but the segmentation itself runs outside it, so
 * several photos can be masked at once.
 */
#include "Tools/AI/RemoveBackground/SubjectModel.h"

#include "Engine/ToolError.h"
#include "Platform/Core/Logging.h"
#include "Platform/Vision/ForegroundSegmenter.h"

namespace {

SubjectModel::Loader segmenterLoader(const VisionModelFiles &files)
{
    // The files are captured by copy, so the loader outlives the constructor's argument, and they
    // are asked for the model again at each load.
    return [files]() -> SubjectModel::Masker {
        const std::optional<QString> file = files.backgroundModel();
        if (!ForegroundSegmenter::isSupported() || !file)
            throw ToolError(SubjectModel::missingSentence());
        try {
            auto segmenter = std::make_shared<const ForegroundSegmenter>(*file);
            // `std::function` needs a copyable callable, so the segmenter is held by a shared
            // pointer that lives as long as the masker.
            return [segmenter](const QImage &image, const CancelToken &cancel) {
                return segmenter->mask(image, cancel);
            };
        } catch (const VisionError &error) {
            qCWarning(lcImaging) << "background model failed to load:" << error.what();
            throw ToolError(QStringLiteral("Pellovane couldn't load the background removal model."), error);
        }
    };
}

} // namespace

SubjectModel::SubjectModel(VisionModelFiles files, std::chrono::milliseconds keepIdle)
    : m_files(std::move(files)), m_load(segmenterLoader(*m_files)), m_keepIdle(keepIdle)
{
}

SubjectModel::SubjectModel(Loader load, std::chrono::milliseconds keepIdle)
    : m_load(std::move(load)), m_keepIdle(keepIdle)
{
}

SubjectModel::~SubjectModel()
{
    {
        // Setting the flag under the mutex keeps the keeper from missing it between its test and
        // its wait. The lock is gone before the join, since the keeper needs it to wake and leave.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_keeper.joinable())
        m_keeper.join();
}

bool SubjectModel::isAvailable() const
{
    if (!m_files)
        return true; // made from a loader, which decides when asked
    return ForegroundSegmenter::isSupported() && m_files->backgroundModel().has_value();
}

QString SubjectModel::missingSentence()
{
    return QStringLiteral("The background removal model is missing from this build.");
}

bool SubjectModel::isLoaded() const
{
    const std::lock_guard lock(m_mutex);
    return m_masker != nullptr;
}

std::shared_ptr<const SubjectModel::Masker> SubjectModel::acquire() const
{
    std::lock_guard lock(m_mutex);
    // If loading throws, the masker stays empty and the busy count unchanged, so the next call
    // simply tries again.
    if (!m_masker) {
        // Loading holds the lock, so that a second photo waits for this load rather than starting its own.
        m_masker = std::make_shared<const Masker>(m_load());
        // The keeper survives an unload, so a reload finds it joinable and starts no second
        // thread.
        if (!m_keeper.joinable())
            m_keeper = std::thread([this] { keepWarm(); });
    }
    ++m_busy;
    return m_masker;
}

void SubjectModel::release() const
{
    {
        const std::lock_guard lock(m_mutex);
        --m_busy;
        m_lastUse = std::chrono::steady_clock::now();
    }
    m_changed.notify_all();
}

QImage SubjectModel::mask(const QImage &image, const CancelToken &cancel) const
{
    // The guard is created only after `acquire` succeeds, so a failed load is not released; after
    // that, the count drops on return, error and cancellation alike.
    const std::shared_ptr<const Masker> masker = acquire();
    struct Release {
        const SubjectModel *model;
        ~Release() { model->release(); }
    } done{this};
    return (*masker)(image, cancel);
}

void SubjectModel::keepWarm() const
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        // With no model, or with photos in progress, there is no deadline to wait for, only a
        // notification.
        if (!m_masker || m_busy > 0) {
            m_changed.wait(lock);
            continue;
        }
        // Worked out afresh after each wake: with 5 minutes, a last use at 0:00 expires at 5:00,
        // but a photo finishing at 3:00 moves that to 8:00.
        const auto expiry = m_lastUse + m_keepIdle;
        if (std::chrono::steady_clock::now() < expiry) {
            m_changed.wait_until(lock, expiry);
            continue;
        }
        // Idle long enough: the memory goes back; the next photo loads the model again.
        std::shared_ptr<const Masker> released = std::move(m_masker);
        // The move above emptied `m_masker` under the lock, so a new photo can start its own load
        // while the old model is being freed.
        lock.unlock();
        released.reset();
        lock.lock();
    }
}
