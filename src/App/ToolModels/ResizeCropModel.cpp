/*
 * Keeps the crop, shape and output size of one clip consistent with each other. The crop is stored
 * as fractions of the frame, but a fixed ratio and an output size in pixels need the clip's real
 * size. A shape chosen before that size is known sets a flag, and displaySizeKnown then repeats
 * the choice. Edits are made on a copy of the options and stored in one go.
 */
#include "App/ToolModels/ResizeCropModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Tools/Video/ResizeCrop/ResizeCropJob.h"

#include <memory>

namespace {

bool isPositive(const QSizeF &size)
{
    return size.width() > 0 && size.height() > 0;
}

/// The output size of `options` follows its crop unless the user typed one.
void followCrop(ResizeCropOptions &options, const QSizeF &displaySize)
{
    if (options.resizeEnabled)
        return;
    const QSizeF crop = options.cropPixelSize(displaySize);
    options.outputWidth = int(crop.width());
    options.outputHeight = int(crop.height());
}

} // namespace

ResizeCropModel::ResizeCropModel(QObject *parent) : ResizeCropModel(OutputPolicy(), parent) {}

ResizeCropModel::ResizeCropModel(const OutputPolicy &outputs, QObject *parent)
    : BatchToolModel(outputs, parent)
{
}

void ResizeCropModel::setOptions(const ResizeCropOptions &options)
{
    storeOptions(m_options, options);
}

void ResizeCropModel::prepare(const std::optional<FileItem> &file)
{
    if (!file) {
        // The options stay as they are, but the same file prepared again later counts as new and
        // resets them.
        if (storeIfChanged(m_preparedFileID, std::nullopt))
            Q_EMIT preparedFileIDChanged();
        return;
    }
    if (file->id == m_preparedFileID)
        return;
    m_preparedFileID = file->id;
    // A waiting shape belonged to the former clip; left set, the flag would make the new clip's
    // size trigger a setAspect nobody asked for.
    m_shapeAwaitsSize = false;
    Q_EMIT preparedFileIDChanged();
    setOptions(ResizeCropOptions{});
}

void ResizeCropModel::setAspect(CropAspect aspect, const std::optional<QSizeF> &displaySize)
{
    const bool sizeKnown = displaySize && isPositive(*displaySize);
    // A shape without a ratio has nothing to wait for. A call with a known size clears the flag,
    // which is why displaySizeKnown acts only once per choice.
    m_shapeAwaitsSize = !sizeKnown && CropAspects::ratio(aspect).has_value();
    ResizeCropOptions options = m_options;
    options.aspect = aspect;
    switch (aspect) {
    case CropAspect::original:
        options.cropNorm = QRectF(0, 0, 1, 1);
        break;
    case CropAspect::free:
        // A crop 0.97 wide and 0.5 high becomes the centred 0.8 by 0.8 box; one of 0.9 by 0.6 is
        // kept as the user left it.
        if (options.cropNorm.width() > 0.95 || options.cropNorm.height() > 0.95)
            options.cropNorm = QRectF(0.1, 0.1, 0.8, 0.8);
        break;
    case CropAspect::r9x16:
    case CropAspect::r1x1:
    case CropAspect::r16x9:
    case CropAspect::r4x5:
        // Without a size the previous crop stays for now, and the flag set above brings this
        // branch back later.
        if (sizeKnown)
            options.cropNorm = ResizeCropOptions::centeredCrop(aspect, *displaySize);
        break;
    }
    if (sizeKnown)
        followCrop(options, *displaySize);
    setOptions(options);
}

void ResizeCropModel::displaySizeKnown(const QSizeF &displaySize)
{
    if (m_shapeAwaitsSize && isPositive(displaySize))
        setAspect(m_options.aspect, displaySize);
}

void ResizeCropModel::syncOutputSize(const QSizeF &displaySize)
{
    ResizeCropOptions options = m_options;
    followCrop(options, displaySize);
    setOptions(options);
}

void ResizeCropModel::start(const FileItem &file)
{
    runner()->start({std::make_shared<ResizeCropJob>(file, m_options, QUuid::createUuid())});
}
