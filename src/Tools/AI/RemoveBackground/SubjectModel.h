#pragma once

#include "Platform/Core/CancelToken.h"
#include "Platform/Vision/VisionModelFiles.h"

#include <QImage>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

/// The background model of the remove-background tool, kept warm for the session: loaded when the first
/// photo needs it (seconds and about 2 GB), then shared by every job and preview that holds this object,
/// and released once it has gone unused for `keepIdle` (5 minutes unless told otherwise), to be loaded
/// again when a photo next needs it. The tool's model keeps one for the whole session and hands it to each
/// job. Any thread: loading happens once, under a lock; the loaded model may run on several threads at
/// once, and is never released while a photo is being segmented.
class SubjectModel {
public:
    /// Turns a picture into its foreground mask (see ForegroundSegmenter::mask).
    using Masker = std::function<QImage(const QImage &, const CancelToken &)>;
    /// Loads a model and gives its masker; throws ToolError when it cannot.
    using Loader = std::function<Masker()>;

    static constexpr std::chrono::milliseconds defaultKeepIdle = std::chrono::minutes(5);

    /// The ISNet model of `files`.
    explicit SubjectModel(VisionModelFiles files = VisionModelFiles(),
                          std::chrono::milliseconds keepIdle = defaultKeepIdle);
    /// Any model `load` makes (tests stand in their own).
    SubjectModel(Loader load, std::chrono::milliseconds keepIdle);
    ~SubjectModel();

    SubjectModel(const SubjectModel &) = delete;
    SubjectModel &operator=(const SubjectModel &) = delete;

    /// Whether the runtime is built in and the model file is present (looks at the disk); always true for
    /// a model made from a loader.
    bool isAvailable() const;

    /// The foreground mask of `image`, loading the model first if needed. Throws ToolError "The background
    /// removal model is missing from this build." when the runtime or the model file is missing,
    /// "Pellovane couldn't load the background removal model." when loading fails (tried again on the next
    /// call), VisionError when the model fails on the picture, Cancelled.
    QImage mask(const QImage &image, const CancelToken &cancel) const;

    /// Whether the model is loaded right now.
    bool isLoaded() const;

    static QString missingSentence();

private:
    std::shared_ptr<const Masker> acquire() const;
    void release() const;
    void keepWarm() const;

    std::optional<VisionModelFiles> m_files; // nothing for a model made from a loader
    Loader m_load;
    const std::chrono::milliseconds m_keepIdle;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable std::shared_ptr<const Masker> m_masker;
    mutable int m_busy = 0;
    mutable std::chrono::steady_clock::time_point m_lastUse;
    mutable bool m_stopping = false;
    mutable std::thread m_keeper; // started with the first load, joined by the destructor
};
