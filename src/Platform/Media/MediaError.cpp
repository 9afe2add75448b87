#include "Platform/Media/MediaError.h"

MediaError::MediaError(Stage stage, QString path, QString operation, QString reason)
    : std::runtime_error(QStringLiteral("%1 (%2): %3").arg(operation, path, reason).toStdString()),
      m_stage(stage), m_path(std::move(path)), m_operation(std::move(operation)), m_reason(std::move(reason))
{
}
