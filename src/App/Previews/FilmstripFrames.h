#pragma once

#include "Platform/Core/CancelToken.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

/// The still frames of a film strip: key frames of a video, upright, each fitted into one box. Blocking; a
/// view runs it through its BackgroundWork. Any thread.
namespace FilmstripFrames {

/// The key frames at or before each of `times` (seconds, in order) of the video at `path`, fitted into
/// `maximumPixels`, skipping those that cannot be made (logged). A file that cannot be opened gives none
/// (logged). Throws Cancelled when `cancel` fires.
QList<QImage> make(const QString &path, const QList<double> &times, QSize maximumPixels, const CancelToken &cancel);

} // namespace FilmstripFrames
