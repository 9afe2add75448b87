/*
 * Turns model file names into absolute paths by searching a folder list that is fixed at
 * construction. Both model lookups share one search, which takes the first folder holding a
 * readable file of that name and caches nothing, so a later call can give a different answer.
 */
#include "Platform/Vision/VisionModelFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QStringList usualFolders()
{
    // applicationDirPath() needs the application object. A default-constructed value made before
    // it exists keeps an empty folder list for good, and its lookups find nothing.
    if (!QCoreApplication::instance())
        return {};
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("models"))};
}

} // namespace

std::optional<QString> VisionModelFiles::firstReadable(const QString &name) const
{
    for (const QString &folder : m_folders) {
        const QFileInfo candidate(QDir(folder).filePath(name));
        if (candidate.isFile() && candidate.isReadable())
            return candidate.absoluteFilePath();
    }
    return std::nullopt;
}

VisionModelFiles::VisionModelFiles() : m_folders(usualFolders()) {}

VisionModelFiles::VisionModelFiles(QStringList folders) : m_folders(std::move(folders)) {}

std::optional<QString> VisionModelFiles::backgroundModel() const
{
    return firstReadable(QStringLiteral("isnet-medium-fp16.onnx"));
}

std::optional<VisionModelFiles::FaceModels> VisionModelFiles::faceModels() const
{
    const std::optional<QString> nearModel = firstReadable(QStringLiteral("face_detection_front_128x128_barracuda.onnx"));
    const std::optional<QString> farModel = firstReadable(QStringLiteral("face_detection_back_256x256_barracuda.onnx"));
    if (!nearModel || !farModel)
        return std::nullopt;
    return FaceModels{*nearModel, *farModel};
}
