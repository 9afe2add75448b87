#include "Platform/Vision/VisionModelFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QStringList usualFolders()
{
    if (!QCoreApplication::instance())
        return {};
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("models"))};
}

} // namespace

VisionModelFiles::VisionModelFiles() : m_folders(usualFolders()) {}

VisionModelFiles::VisionModelFiles(QStringList folders) : m_folders(std::move(folders)) {}

std::optional<QString> VisionModelFiles::backgroundModel() const
{
    for (const QString &folder : m_folders) {
        const QFileInfo candidate(QDir(folder).filePath(QStringLiteral("isnet-medium-fp16.onnx")));
        if (candidate.isFile() && candidate.isReadable())
            return candidate.absoluteFilePath();
    }
    return std::nullopt;
}
