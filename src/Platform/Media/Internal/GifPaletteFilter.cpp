/*
 * Splits each picture in two, so that one copy yields the palette onto which the other is mapped.
 */
#include "Platform/Media/Internal/GifPaletteFilter.h"

namespace Ffmpeg {

QString GifPaletteFilter::chain()
{
    return QStringLiteral("split[a][b];[a]palettegen=stats_mode=single[p];"
                          "[b][p]paletteuse=dither=sierra2_4a:diff_mode=rectangle:new=1");
}

GifPaletteFilter::GifPaletteFilter(QString path) : m_pipeline(chain(), std::move(path)) {}

} // namespace Ffmpeg
