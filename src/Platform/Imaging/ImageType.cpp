/*
 * Maps each picture type to its fixed lower-case name.
 */
#include "Platform/Imaging/ImageType.h"

QString toString(ImageType type)
{
    switch (type) {
    case ImageType::jpeg: return QStringLiteral("jpeg");
    case ImageType::png: return QStringLiteral("png");
    case ImageType::heic: return QStringLiteral("heic");
    case ImageType::webp: return QStringLiteral("webp");
    case ImageType::gif: return QStringLiteral("gif");
    case ImageType::tiff: return QStringLiteral("tiff");
    case ImageType::bmp: return QStringLiteral("bmp");
    // With no `default`, compilers can warn when a new enumerator lacks a name; a value outside
    // the enumeration also falls through to "unknown".
    case ImageType::unknown: break;
    }
    return QStringLiteral("unknown");
}
