#pragma once

#include <QString>

/// The picture containers the imaging layer tells apart by their content (never by the file name).
enum class ImageType { unknown, jpeg, png, heic, webp, gif, tiff, bmp };

/// "jpeg", "png", "heic", "webp", "gif", "tiff", "bmp", or "unknown".
QString toString(ImageType type);
