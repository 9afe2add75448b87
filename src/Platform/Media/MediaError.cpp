/*
 * Builds media errors, keeping the stage both as text in the Error base and as the enum value that
 * mediaStage() returns.
 */
#include "Platform/Media/MediaError.h"

namespace {

QString stageName(MediaError::Stage stage)
{
    switch (stage) {
    case MediaError::Stage::open:
        return QStringLiteral("open");
    case MediaError::Stage::read:
        return QStringLiteral("read");
    case MediaError::Stage::write:
        return QStringLiteral("write");
    case MediaError::Stage::filter:
        return QStringLiteral("filter");
    }
    // Reached only by a value outside the enum, since each stage has its case.
    return {};
}

} // namespace

MediaError::MediaError(Stage stage, QString path, QString operation, QString reason, int errorNumber)
    : Error(stageName(stage), std::move(path), std::move(operation), std::move(reason), errorNumber),
      m_mediaStage(stage)
{
}
