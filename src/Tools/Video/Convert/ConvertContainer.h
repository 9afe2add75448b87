#pragma once

#include "Platform/Media/MediaWriterSettings.h"

#include <QList>
#include <QString>

#include <optional>

/// The container the convert tool writes.
enum class ConvertContainer { mp4, mov };

namespace ConvertContainers {

const QList<ConvertContainer> &allCases();
/// "mp4", "mov" (the case's id).
QString toString(ConvertContainer container);
/// The case with exactly that value, or nothing.
std::optional<ConvertContainer> fromString(const QString &value);
/// "MP4", "MOV".
QString title(ConvertContainer container);
/// "mp4", "mov".
QString fileExtension(ConvertContainer container);
/// The media layer's file type (MPEG-4 or QuickTime movie).
MediaFileType fileType(ConvertContainer container);

} // namespace ConvertContainers
