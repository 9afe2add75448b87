#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

/// Reading HEIC/HEIF files with libheif (libde265 decodes the HEVC). Only the primary image is used. The
/// file's bytes are read once (regular files only, never blocking) and libheif decodes them from memory.
/// Reentrant; any thread; never throws.
namespace HeifDecoder {

/// The size the file shows, after its rotation and mirror boxes (libheif's own width and height); nothing
/// when the file cannot be opened as HEIF. (The coded 'ispe' size is not used: files written with
/// libheif's orientation option carry the displayed size there.)
std::optional<QSize> displayedSize(const QString &path);
/// The same for a file already read into memory.
std::optional<QSize> displayedSize(const QByteArray &encoded);

enum class Transforms { apply, ignore };

/// Decodes the primary image to 8-bit RGB (RGBA when it has alpha), with or without the file's rotation
/// and mirror boxes; carries its ICC profile when it has one. Null on failure.
QImage decode(const QString &path, Transforms transforms);
/// The same for a file already read into memory.
QImage decode(const QByteArray &encoded, Transforms transforms);

} // namespace HeifDecoder
