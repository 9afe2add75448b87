/*
 * Checks tone mapping from two sides: the text of the filter chain, and the pixels it yields. For
 * the pixels, one HLG frame is read unmapped and sent through ToneMapper, then compared with the
 * same frame from a reader that maps by itself.
 */
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/ToneMap.h"

#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

class ToneMapTest : public TestSandbox {};

TEST_F(ToneMapTest, ChainNamesTheSourceTagsForZscale)
{
    const QString chain = ToneMap::filterChain(ColorTags{QStringLiteral("bt2020"), QStringLiteral("smpte2084"),
                                                         QStringLiteral("bt2020nc"), std::nullopt},
                                               PixelFormat::yuv420p);
    // The tags are given with primaries first, while the chain names the transfer first:
    // smpte2084, second in the braces, ends up in tin.
    EXPECT_TRUE(chain.startsWith(QStringLiteral("zscale=tin=smpte2084:pin=bt2020:min=bt2020nc:t=linear:npl=100,")));
    EXPECT_TRUE(chain.endsWith(QStringLiteral("zscale=t=bt709:m=bt709:r=tv,format=yuv420p")));
    // Tags zscale does not know are left for it to read from the pictures.
    EXPECT_FALSE(ToneMap::filterChain(ColorTags{QStringLiteral("film"), {}, {}, {}}, PixelFormat::rgba)
                     .contains(QStringLiteral("pin=")));
    EXPECT_FALSE(ToneMap::rec709().isHDR());
}

TEST_F(ToneMapTest, ToneMapperGivesWhatTheToneMappingReaderGives)
{
    const QString clip = MediaFixtures::hlg();
    MediaReader hdr = MediaReader::video(clip, 0, {PixelFormat::yuv420p10, std::nullopt, false}, CancelToken::none());
    const std::optional<VideoFrame> source = hdr.nextVideoFrame();
    ASSERT_TRUE(source.has_value());
    // The frame must still be 10-bit here, or the mapper would not be starting from the unmapped
    // picture.
    EXPECT_EQ(source->format(), PixelFormat::yuv420p10);

    ToneMapper mapper(hdr.track().color, PixelFormat::rgb24);
    const VideoFrame mapped = mapper.process(*source);
    EXPECT_EQ(mapped.time(), source->time());
    EXPECT_EQ(mapped.size(), QSize(160, 120));

    MediaReader sdr = MediaReader::video(clip, 0, {PixelFormat::rgb24, std::nullopt, true}, CancelToken::none());
    // The images must match exactly, with no tolerance, so both routes have to apply the same
    // conversion.
    EXPECT_EQ(mapped.toImage(), sdr.nextVideoFrame()->toImage());
}
