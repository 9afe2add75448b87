/*
 * Builds the libavfilter text that brings HDR pictures to Rec. 709, and runs single frames through
 * it. The text starts with the source tags that zscale is known to accept and goes on with a fixed
 * series of steps. A mapper builds one pipeline from that text and keeps it between calls. Each
 * call pushes one frame, expects one picture back and labels it with the time base of the input.
 */
#include "Platform/Media/ToneMap.h"

#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/Internal/VideoFilterPipeline.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <QSet>
#include <QStringList>

namespace {

/// zscale understands these FFmpeg tag names as they stand; anything else is left for zscale to read from
/// the frame itself.
std::optional<QString> zscaleName(const std::optional<QString> &tag, const QSet<QString> &known)
{
    if (tag && known.contains(*tag))
        return tag;
    return std::nullopt;
}

} // namespace

namespace ToneMap {

QString filterChain(const ColorTags &source, PixelFormat outputFormat)
{
    static const QSet<QString> transfers{QStringLiteral("arib-std-b67"), QStringLiteral("smpte2084"),
                                         QStringLiteral("bt709"), QStringLiteral("linear")};
    static const QSet<QString> primaries{QStringLiteral("bt2020"), QStringLiteral("bt709")};
    static const QSet<QString> matrices{QStringLiteral("bt2020nc"), QStringLiteral("bt2020c"),
                                        QStringLiteral("bt709")};
    // Tags arib-std-b67, bt2020 and bt2020nc with range "tv" give
    // "tin=arib-std-b67:pin=bt2020:min=bt2020nc:t=linear:npl=100"; only range "pc" adds an input
    // range.
    QStringList linearise;
    if (const auto tag = zscaleName(source.transfer, transfers))
        linearise << QStringLiteral("tin=%1").arg(*tag);
    if (const auto tag = zscaleName(source.primaries, primaries))
        linearise << QStringLiteral("pin=%1").arg(*tag);
    if (const auto tag = zscaleName(source.matrix, matrices))
        linearise << QStringLiteral("min=%1").arg(*tag);
    if (source.range == QLatin1String("pc"))
        linearise << QStringLiteral("rin=full");
    // Added whatever the tags are, so the option list is never empty and the first zscale always
    // has arguments.
    linearise << QStringLiteral("t=linear") << QStringLiteral("npl=100");

    const char *formatName = av_get_pix_fmt_name(Ffmpeg::toAv(outputFormat));
    // The order is fixed by tonemap, which works on linear-light float RGB: the conversion to
    // gbrpf32le comes before it, and the BT.709 transfer curve and the output pixel format only
    // after it.
    return QStringLiteral("zscale=%1,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
                          "zscale=t=bt709:m=bt709:r=tv,format=%2")
        .arg(linearise.join(QLatin1Char(':')), QString::fromLatin1(formatName));
}

ColorTags rec709()
{
    return ColorTags{QStringLiteral("bt709"), QStringLiteral("bt709"), QStringLiteral("bt709"),
                     QStringLiteral("tv")};
}

} // namespace ToneMap

struct ToneMapper::Private {
    Ffmpeg::VideoFilterPipeline pipeline;
};

ToneMapper::ToneMapper(const ColorTags &source, PixelFormat outputFormat)
    : d(std::make_unique<Private>(
        Private{Ffmpeg::VideoFilterPipeline(ToneMap::filterChain(source, outputFormat), QStringLiteral("tone map"))}))
{
}

ToneMapper::ToneMapper(ToneMapper &&) noexcept = default;
ToneMapper &ToneMapper::operator=(ToneMapper &&) noexcept = default;
ToneMapper::~ToneMapper() = default;

VideoFrame ToneMapper::process(const VideoFrame &frame)
{
    const AVFrame *input = Ffmpeg::frameOf(frame);
    // A frame without a picture gives an empty one back and never reaches the pipeline.
    if (!input)
        return {};
    // The same time base goes in with the frame and onto the result, so the timestamp keeps its
    // meaning.
    const Rational timeBase = frame.internal()->timeBase;
    d->pipeline.push(input, Ffmpeg::toAv(timeBase));
    Ffmpeg::FramePtr output = d->pipeline.pull();
    // No picture after a push is an error, not an empty result, which would look the same as the
    // answer to an empty input.
    if (!output)
        throw MediaError(MediaError::Stage::filter, QStringLiteral("tone map"), QStringLiteral("tone map picture"),
                         QStringLiteral("the filter gave no picture"));
    return Ffmpeg::wrapVideo(std::move(output), timeBase);
}
