/*
 * Runs the GIF tool: a disposable preview is encoded in the background, while the real output goes
 * through the batch runner. A preview build first clears the old state, then captures the options
 * and plan on the GUI thread, and its result is published through the setters, which emit only on
 * a change. Editing the options leaves the preview in place; comparing `previewOptions` with
 * `options` tells whether it is still current. Call prepare when the clip changes, before building
 * a preview for it.
 */
#include "App/ToolModels/GifModel.h"

#include "App/Background/BackgroundWork.h"
#include "App/ToolModels/ChangeTracking.h"
#include "Engine/JobRunner.h"
#include "Engine/ToolError.h"
#include "Platform/Core/Logging.h"
#include "Tools/Video/Gif/GifPreview.h"
#include "Tools/Video/Gif/GifVideoJob.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

/// A finished preview and its size on disk (0 when it cannot be read).
struct BuiltPreview {
    std::shared_ptr<const GifPreview> preview;
    qint64 bytes = 0;
};

/// Removes this user's previews in `folder` that are older than a day: left behind by a run that ended
/// before it could delete them. Other users' files, links and anything else are left alone.
void removeOldPreviews(const QString &folder)
{
    const QDateTime dayAgo = QDateTime::currentDateTimeUtc().addDays(-1);
    const QFileInfoList previews =
        QDir(folder).entryInfoList({QStringLiteral("pellovane-gif-preview-*.gif")},
                                   QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo &preview : previews) {
        // The temporary folder can be shared, so ownership is checked as well as age. A file 23
        // hours old stays, as another running copy may still show it; one 25 hours old goes.
        if (preview.ownerId() != ::getuid() || preview.lastModified().toUTC() >= dayAgo)
            continue;
        if (!QFile::remove(preview.filePath()))
            qCDebug(lcMedia).noquote() << "Couldn't remove an old GIF preview:" << preview.filePath();
    }
}

} // namespace

GifModel::GifModel(QObject *parent) : GifModel(OutputPolicy(), parent) {}

GifModel::GifModel(const OutputPolicy &outputs, QObject *parent)
    : BatchToolModel(outputs, parent), m_previewWork(new BackgroundWork(BackgroundWork::Lane::lengthy, this)),
      m_rangeID(QUuid::createUuid())
{
}

GifModel::~GifModel() = default;

void GifModel::prepare(const std::optional<FileItem> &file)
{
    // Once the id is forgotten, the same file prepared again counts as a new one and loses its
    // range.
    if (!file) {
        setPreparedFileID(std::nullopt);
        return;
    }
    if (m_preparedFileID == file->id)
        return;
    setPreparedFileID(file->id);
    // The other settings carry over to the next clip; only the range is dropped, as it was chosen
    // on the previous one.
    GifOptions whole = m_options;
    whole.rangeStart.reset();
    whole.rangeEnd.reset();
    setOptions(whole);
    invalidatePreview();
}

GifPlan GifModel::plan(const FileItem &file) const
{
    const double side = m_options.baseWidth();
    return GifPlanner::plan(m_options, file.durationSeconds.value_or(0), file.pixelSize.value_or(QSizeF(side, side)));
}

void GifModel::buildPreview(const FileItem &file)
{
    // Only the options are compared, not the file, so this relies on prepare having dropped the
    // preview of an earlier clip.
    if (m_previewURL && m_previewOptions == m_options)
        return;
    // This also clears the building flag, so it must come before the flag is set.
    invalidatePreview();
    setBuildingPreview(true);

    // Copied now because the user may edit the options during the build; the preview must be
    // recorded with those it was encoded from.
    const GifOptions options = m_options;
    const GifPlan fullPlan = plan(file);
    const QString source = file.url.toLocalFile();
    // The flag is set here on the GUI thread, so only the first build gets true, even if that
    // build is replaced or fails.
    const bool sweep = !std::exchange(m_sweptOldPreviews, true);
    m_previewWork->run<BuiltPreview>(
        [source, fullPlan, sweep](const CancelToken &cancel) {
            if (sweep)
                removeOldPreviews(QDir::tempPath());
            // The preview narrows the plan to its own width; a throw removes its file.
            auto preview = std::make_shared<const GifPreview>(source, fullPlan, cancel);
            return BuiltPreview{preview, QFileInfo(preview->path()).size()};
        },
        [this, options](BuiltPreview built) {
            // The model takes hold of the preview before its path is announced, and the building
            // flag falls last, so whoever reacts to that finds the address, size and options
            // already set.
            m_preview = std::move(built.preview);
            setPreviewURL(QUrl::fromLocalFile(m_preview->path()));
            setPreviewBytes(built.bytes);
            setPreviewOptions(options);
            setBuildingPreview(false);
        },
        [this, source](std::exception_ptr error) {
            qCWarning(lcMedia).noquote() << "Couldn't make a GIF preview of" << source << "-"
                                         << ToolError::userMessage(error) << Error::describe(error);
            // The preview fields were emptied when the build began, so only the flag is left to
            // reset.
            setBuildingPreview(false);
        });
}

void GifModel::invalidatePreview()
{
    m_previewWork->invalidate();
    setBuildingPreview(false);
    m_preview.reset(); // deletes the file
    setPreviewURL(std::nullopt);
    setPreviewBytes(std::nullopt);
    setPreviewOptions(std::nullopt);
}

void GifModel::start(const FileItem &file)
{
    // A list of one, with its own copy of the options; edits made afterwards don't reach it.
    runner()->start({std::make_shared<GifVideoJob>(file, m_options, QUuid::createUuid())});
}

void GifModel::setOptions(const GifOptions &options)
{
    storeOptions(m_options, options);
}

void GifModel::setPreviewURL(const std::optional<QUrl> &url)
{
    if (storeIfChanged(m_previewURL, url))
        Q_EMIT previewURLChanged();
}

void GifModel::setPreviewBytes(std::optional<qint64> bytes)
{
    if (storeIfChanged(m_previewBytes, bytes))
        Q_EMIT previewBytesChanged();
}

void GifModel::setPreviewOptions(const std::optional<GifOptions> &options)
{
    if (storeIfChanged(m_previewOptions, options))
        Q_EMIT previewOptionsChanged();
}

void GifModel::setBuildingPreview(bool building)
{
    if (storeIfChanged(m_isBuildingPreview, building))
        Q_EMIT isBuildingPreviewChanged();
}

void GifModel::setPreparedFileID(const std::optional<QUuid> &id)
{
    if (storeIfChanged(m_preparedFileID, id))
        Q_EMIT preparedFileIDChanged();
}
