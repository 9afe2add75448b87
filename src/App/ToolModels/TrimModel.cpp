#include "App/ToolModels/TrimModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Logging.h"
#include "Tools/Video/Trim/TrimVideoJob.h"

#include <memory>

TrimModel::TrimModel(QObject *parent) : TrimModel(OutputPolicy(), parent) {}

TrimModel::TrimModel(const OutputPolicy &outputs, QObject *parent)
    : BatchToolModel(outputs, parent),
      m_modeLookup([](const QList<TimeRange> &ranges, const QString &path, const CancelToken &cancel) {
          return VideoTrimmer::mode(ranges, path, cancel);
      }),
      m_lookUp(new BackgroundWork(BackgroundWork::Lane::light, this))
{
    m_lookUpDelay.setSingleShot(true);
    // A coarse timer may fire up to 5% early; the wait is the promise that a range still moving costs no look-up.
    m_lookUpDelay.setTimerType(Qt::PreciseTimer);
    m_lookUpDelay.setInterval(lookUpDelayMs);
    connect(&m_lookUpDelay, &QTimer::timeout, this, &TrimModel::lookUp);
}

void TrimModel::setOptions(const TrimOptions &options)
{
    storeOptions(m_options, options);
}

void TrimModel::setActiveSegmentID(const std::optional<QUuid> &id)
{
    if (storeIfChanged(m_activeSegmentID, id))
        Q_EMIT activeSegmentIDChanged();
}

void TrimModel::setPredictedMode(std::optional<VideoTrimmer::Mode> mode)
{
    if (storeIfChanged(m_predictedMode, mode))
        Q_EMIT predictedModeChanged();
}

void TrimModel::setModeLookup(ModeLookup lookup)
{
    m_modeLookup = std::move(lookup);
}

void TrimModel::prepare(const std::optional<FileItem> &file)
{
    if (!file) {
        m_preparedFileID.reset();
        return;
    }
    if (file->id != m_preparedFileID) {
        m_preparedFileID = file->id;
        // A look-up still pending belongs to the previous file and must not land on this one.
        dropPendingLookUp();
        setOptions(TrimOptions{});
        setActiveSegmentID(std::nullopt);
        setPredictedMode(std::nullopt);
    }
    const double duration = file->durationSeconds.value_or(0.0);
    if (const std::optional<TrimOptions> seeded = m_options.seededWithWholeClip(duration)) {
        setOptions(*seeded);
        setActiveSegmentID(seeded->segments.first().id);
    }
    if (duration > 0)
        updateMode(*file);
}

void TrimModel::updateMode(const FileItem &file)
{
    dropPendingLookUp();
    const QList<TimeRange> kept = m_options.keptRanges(file.durationSeconds.value_or(0.0));
    // Several ranges (or none) always need a composition; one from the very start is copied as stored.
    if (kept.size() != 1) {
        setPredictedMode(VideoTrimmer::Mode::reencode);
        return;
    }
    if (kept.first().start <= TrimOptions::tolerance) {
        setPredictedMode(VideoTrimmer::Mode::passthrough);
        return;
    }
    m_pendingRanges = kept;
    m_pendingPath = file.url.toLocalFile();
    m_lookUpDelay.start();
}

void TrimModel::dropPendingLookUp()
{
    m_lookUpDelay.stop();
    m_lookUp->invalidate();
}

void TrimModel::lookUp()
{
    m_lookUp->run<VideoTrimmer::Mode>(
        [lookup = m_modeLookup, ranges = m_pendingRanges, path = m_pendingPath](const CancelToken &cancel) {
            return lookup(ranges, path, cancel);
        },
        [this](VideoTrimmer::Mode mode) { setPredictedMode(mode); },
        [this](std::exception_ptr error) {
            // The look-up is not meant to fail; when it does, only a re-encode is sure to be exact.
            qCWarning(lcMedia) << "Trim key-frame look-up failed:" << Error::describe(error);
            setPredictedMode(VideoTrimmer::Mode::reencode);
        });
}

void TrimModel::start(const FileItem &file)
{
    runner()->start({std::make_shared<TrimVideoJob>(file, m_options, QUuid::createUuid())});
}
