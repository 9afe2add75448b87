// Starting and stopping a tool with its model's current options, for the strips that have no screen of
// their own yet.
#include "App/AppModel.h"

#include <QHash>

#include <functional>

namespace {

struct Control {
    std::function<void(const QList<FileItem> &)> start;
    std::function<void()> cancel;
};

// Binds a model whose start takes the whole list.
template <class Model>
Control listTool(Model *model)
{
    return {[model](const QList<FileItem> &files) { model->start(files); }, [model] { model->cancel(); }};
}

// Binds a model whose start takes one file: the first of the list.
template <class Model>
Control singleTool(Model *model)
{
    return {[model](const QList<FileItem> &files) {
                if (!files.isEmpty())
                    model->start(files.first());
            },
            [model] { model->cancel(); }};
}

QHash<QString, Control> controls(const AppModelTools &tools)
{
    return {
        {QStringLiteral("video.compress"), listTool(tools.compress)},
        {QStringLiteral("video.convert"), listTool(tools.convertVideo)},
        {QStringLiteral("video.trim"), singleTool(tools.trim)},
        {QStringLiteral("video.gif"), singleTool(tools.gif)},
        {QStringLiteral("video.mute"), listTool(tools.mute)},
        {QStringLiteral("video.extractAudio"), listTool(tools.extractAudio)},
        {QStringLiteral("video.frames"), listTool(tools.extractFrames)},
        {QStringLiteral("video.speed"), listTool(tools.speed)},
        {QStringLiteral("video.resize"), singleTool(tools.resizeCrop)},
        {QStringLiteral("video.merge"), listTool(tools.merge)},
        {QStringLiteral("video.replaceAudio"), singleTool(tools.replaceAudio)},
        {QStringLiteral("video.watermark"), singleTool(tools.watermark)},
        {QStringLiteral("image.convert"), listTool(tools.imageConvert)},
        {QStringLiteral("image.resize"), listTool(tools.imageResize)},
        {QStringLiteral("image.stripMetadata"), listTool(tools.stripMetadata)},
        {QStringLiteral("image.watermark"), listTool(tools.imageWatermark)},
        {QStringLiteral("audio.trim"), singleTool(tools.audioTrim)},
        {QStringLiteral("audio.convert"), listTool(tools.audioConvert)},
        {QStringLiteral("image.compress"), listTool(tools.imageCompress)},
        {QStringLiteral("pdf.pages"), {[model = tools.pdfPages](const QList<FileItem> &) { model->start(); },
                                       [model = tools.pdfPages] { model->cancel(); }}},
        {QStringLiteral("pdf.compress"), listTool(tools.pdfCompress)},
        {QStringLiteral("pdf.ocr"), listTool(tools.pdfOCR)},
        {QStringLiteral("pdf.imagesToPdf"), listTool(tools.imagesPdf)},
        {QStringLiteral("pdf.pageNumbers"), listTool(tools.pageNumbers)},
        {QStringLiteral("pdf.watermark"), listTool(tools.pdfWatermark)},
    };
}

} // namespace

bool AppModel::startTool(const QString &toolId)
{
    const QHash<QString, Control> table = controls(m_tools);
    const auto control = table.constFind(toolId);
    if (control == table.constEnd())
        return false;
    control->start(m_files);
    return true;
}

void AppModel::cancelTool(const QString &toolId)
{
    const QHash<QString, Control> table = controls(m_tools);
    if (const auto control = table.constFind(toolId); control != table.constEnd())
        control->cancel();
}
