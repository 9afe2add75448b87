/*
 * Holds the trim editor's state and turns it into a single job on `start`. `prepare` goes through
 * the public setters, so a view bound to the properties follows a change of file without extra
 * signals.
 */
#include "App/ToolModels/AudioTrimModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Tools/Audio/Trim/TrimAudioJob.h"

#include <memory>

AudioTrimModel::AudioTrimModel(QObject *parent) : AudioTrimModel(OutputPolicy(), parent) {}

AudioTrimModel::AudioTrimModel(const OutputPolicy &outputs, QObject *parent)
    : BatchToolModel(outputs, parent)
{
}

void AudioTrimModel::setOptions(const TrimOptions &options)
{
    storeOptions(m_options, options);
}

void AudioTrimModel::setFormat(AudioTrimFormat format)
{
    if (storeIfChanged(m_format, format))
        Q_EMIT formatChanged();
}

void AudioTrimModel::setMp3Preset(Mp3Preset preset)
{
    if (storeIfChanged(m_mp3Preset, preset))
        Q_EMIT mp3PresetChanged();
}

void AudioTrimModel::setActiveSegmentID(const std::optional<QUuid> &id)
{
    if (storeIfChanged(m_activeSegmentID, id))
        Q_EMIT activeSegmentIDChanged();
}

void AudioTrimModel::setHelperPrograms(HelperPrograms programs)
{
    m_programs = std::move(programs);
}

void AudioTrimModel::prepare(const std::optional<FileItem> &file)
{
    if (!file) {
        // The ranges stay as they are, but the next file starts over, even if it is the same one
        // again.
        m_preparedFileID.reset();
        return;
    }
    // An empty `m_preparedFileID` equals no identifier, so the first file also takes this branch.
    if (file->id != m_preparedFileID) {
        m_preparedFileID = file->id;
        setOptions(TrimOptions{});
        setActiveSegmentID(std::nullopt);
    }
    // This runs for an already prepared file too, so one whose duration was unknown at first can
    // be seeded by a later call.
    const double duration = file->durationSeconds.value_or(0.0);
    if (const std::optional<TrimOptions> seeded = m_options.seededWithWholeClip(duration)) {
        setOptions(*seeded);
        // Set after the options, so the active identifier names a segment that `m_options` already
        // holds when the signal goes out.
        setActiveSegmentID(seeded->segments.first().id);
    }
}

void AudioTrimModel::start(const FileItem &file)
{
    // Each start passes a fresh UUID, so two runs on the same file don't share one.
    runner()->start(
        {std::make_shared<TrimAudioJob>(file, m_options, m_format, m_mp3Preset, m_programs, QUuid::createUuid())});
}
