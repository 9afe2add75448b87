#include "Tools/AI/RemoveBackground/SubjectModel.h"

#include "Engine/ToolError.h"
#include "Platform/Core/Logging.h"

SubjectModel::SubjectModel(VisionModelFiles files) : m_files(std::move(files)) {}

bool SubjectModel::isAvailable() const
{
    return ForegroundSegmenter::isSupported() && m_files.backgroundModel().has_value();
}

QString SubjectModel::missingSentence()
{
    return QStringLiteral("The background removal model is missing from this build.");
}

const ForegroundSegmenter &SubjectModel::segmenter() const
{
    const std::lock_guard lock(m_mutex);
    if (m_segmenter)
        return *m_segmenter;
    const std::optional<QString> file = m_files.backgroundModel();
    if (!ForegroundSegmenter::isSupported() || !file)
        throw ToolError(missingSentence());
    try {
        m_segmenter.emplace(*file);
    } catch (const VisionError &error) {
        qCWarning(lcImaging) << "background model failed to load:" << error.what();
        throw ToolError(QStringLiteral("Pellovane couldn't load the background removal model."), error);
    }
    return *m_segmenter;
}

QImage SubjectModel::mask(const QImage &image, const CancelToken &cancel) const
{
    return segmenter().mask(image, cancel);
}
