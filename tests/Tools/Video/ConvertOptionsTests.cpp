/*
 * Checks the choices and planning rules of the video converter without converting anything. The
 * first two tests pin the ids, texts and order of codecs, qualities and containers, along with the
 * traits of each codec. The next one combines those traits with the chosen settings into the
 * container and HDR handling that really apply. The plan cases then hand such options to
 * ConvertVideoJob, with an invented file size and duration, and compare the bitrate, estimate, job
 * class and output name.
 */
#include "Tools/Video/Convert/ConvertVideoJob.h"
#include "Tools/Video/Convert/ConvertVideoOptions.h"

#include <gtest/gtest.h>

namespace {

// One picker row with the traits expected of its codec. hdr speaks of encoding only: it is false
// for sameAsSource, although copied packets keep whatever HDR they hold.
struct CodecRow {
    ConvertCodec codec;
    const char *id;
    const char *title;
    const char *subtitle;
    bool passthrough, bitrate, hdr, mov;
};

TEST(ConvertChoices, CodecRowsInPickerOrder)
{
    const QList<CodecRow> rows{
        {ConvertCodec::sameAsSource, "sameAsSource", "Same as source",
         "Just change the container \u2014 instant, lossless.", true, false, false, false},
        {ConvertCodec::h264, "h264", "H.264", "Most compatible \u2014 plays everywhere.", false, true, false, false},
        {ConvertCodec::hevc, "hevc", "HEVC", "Smaller files, keeps HDR \u2014 needs a recent device.", false, true,
         true, false},
        {ConvertCodec::proRes422, "proRes422", "ProRes 422", "Edit-ready quality, large files (MOV).", false, false,
         true, true},
    };
    QList<ConvertCodec> order;
    for (const CodecRow &row : rows) {
        order << row.codec;
        EXPECT_EQ(ConvertCodecs::toString(row.codec), QString::fromUtf8(row.id));
        EXPECT_EQ(ConvertCodecs::fromString(QString::fromUtf8(row.id)), row.codec);
        EXPECT_EQ(ConvertCodecs::title(row.codec), QString::fromUtf8(row.title));
        EXPECT_EQ(ConvertCodecs::subtitle(row.codec), QString::fromUtf8(row.subtitle));
        // The id is added to the message because the rows share these lines, and a bare true/false
        // mismatch would not tell which codec it was.
        EXPECT_EQ(ConvertCodecs::isPassthrough(row.codec), row.passthrough) << row.id;
        EXPECT_EQ(ConvertCodecs::usesBitrate(row.codec), row.bitrate) << row.id;
        EXPECT_EQ(ConvertCodecs::carriesHDR(row.codec), row.hdr) << row.id;
        EXPECT_EQ(ConvertCodecs::requiresMOV(row.codec), row.mov) << row.id;
        // Passthrough encodes nothing, so it has no codec to hand to an encoder; the other rows
        // must name one.
        EXPECT_EQ(ConvertCodecs::mediaCodec(row.codec).has_value(), !row.passthrough) << row.id;
    }
    // order is gathered from the rows above, so a codec that joins allCases() without a row here
    // fails at this point.
    EXPECT_EQ(ConvertCodecs::allCases(), order);
    EXPECT_EQ(ConvertCodecs::fromString(QStringLiteral("ProRes 422")), std::nullopt);
    EXPECT_EQ(ConvertCodecs::fromString(QStringLiteral("PRORES422")), std::nullopt);
}

TEST(ConvertChoices, QualityAndContainerRows)
{
    const QList<ConvertQuality> qualities{ConvertQuality::smaller, ConvertQuality::balanced, ConvertQuality::best};
    EXPECT_EQ(ConvertQualities::allCases(), qualities);
    const QStringList ids{"smaller", "balanced", "best"};
    const QStringList titles{"Smaller", "Balanced", "Best"};
    const QStringList subtitles{"Lower bitrate, smallest file.", "A good size for the quality.",
                                "Highest bitrate, closest to the source."};
    // These multiply the source's video bitrate, so best plans the source's own rate and smaller
    // 40 % of it. They are compared exactly, without a tolerance.
    const QList<double> factors{0.4, 0.7, 1.0};
    for (qsizetype i = 0; i < qualities.size(); ++i) {
        EXPECT_EQ(ConvertQualities::toString(qualities[i]), ids[i]);
        EXPECT_EQ(ConvertQualities::fromString(ids[i]), qualities[i]);
        EXPECT_EQ(ConvertQualities::title(qualities[i]), titles[i]);
        EXPECT_EQ(ConvertQualities::subtitle(qualities[i]), subtitles[i]);
        EXPECT_EQ(ConvertQualities::bitrateFactor(qualities[i]), factors[i]);
    }
    EXPECT_EQ(ConvertQualities::fromString(QStringLiteral("Best")), std::nullopt);

    EXPECT_EQ(ConvertContainers::allCases(), (QList<ConvertContainer>{ConvertContainer::mp4, ConvertContainer::mov}));
    EXPECT_EQ(ConvertContainers::title(ConvertContainer::mp4), QStringLiteral("MP4"));
    EXPECT_EQ(ConvertContainers::title(ConvertContainer::mov), QStringLiteral("MOV"));
    EXPECT_EQ(ConvertContainers::fileExtension(ConvertContainer::mov), QStringLiteral("mov"));
    EXPECT_EQ(ConvertContainers::fileType(ConvertContainer::mov), MediaFileType::mov);
    EXPECT_EQ(ConvertContainers::fromString(QStringLiteral("MP4")), std::nullopt);
}

// The defaults ask for MP4 with HDR and sound kept at balanced quality, so a case spells out just
// the settings it is about.
ConvertVideoOptions convertOptions(ConvertCodec codec, ConvertContainer container = ConvertContainer::mp4,
                                   bool keepHDR = true, bool keepAudio = true,
                                   ConvertQuality quality = ConvertQuality::balanced)
{
    ConvertVideoOptions options;
    options.codec = codec;
    options.container = container;
    options.keepHDR = keepHDR;
    options.keepAudio = keepAudio;
    options.quality = quality;
    return options;
}

TEST(ConvertRules, EffectiveContainerAndHdr)
{
    const ConvertVideoOptions defaults;
    EXPECT_EQ(defaults.effectiveContainer(), ConvertContainer::mp4);
    EXPECT_FALSE(defaults.preservesHDR());
    // ProRes requires MOV, so the MP4 that the helper asks for by default is overruled. The other
    // codecs keep the container that was requested.
    EXPECT_EQ(convertOptions(ConvertCodec::proRes422).effectiveContainer(), ConvertContainer::mov);
    EXPECT_EQ(convertOptions(ConvertCodec::hevc, ConvertContainer::mov).effectiveContainer(), ConvertContainer::mov);
    EXPECT_EQ(convertOptions(ConvertCodec::sameAsSource).effectiveContainer(), ConvertContainer::mp4);

    // A copy cannot drop HDR, so it is preserved even with keepHDR off. HEVC and ProRes follow the
    // flag, and H.264 loses HDR even with the flag on.
    EXPECT_TRUE(convertOptions(ConvertCodec::sameAsSource, ConvertContainer::mp4, false).preservesHDR());
    EXPECT_TRUE(convertOptions(ConvertCodec::hevc, ConvertContainer::mp4, true).preservesHDR());
    EXPECT_FALSE(convertOptions(ConvertCodec::hevc, ConvertContainer::mp4, false).preservesHDR());
    EXPECT_TRUE(convertOptions(ConvertCodec::proRes422, ConvertContainer::mp4, true).preservesHDR());
    EXPECT_FALSE(convertOptions(ConvertCodec::proRes422, ConvertContainer::mp4, false).preservesHDR());
    EXPECT_FALSE(convertOptions(ConvertCodec::h264, ConvertContainer::mp4, true).preservesHDR());

    // ProRes uses no bitrate, yet options that differ in quality alone still compare unequal:
    // equality looks at the settings, not at their effect.
    ConvertVideoOptions other = convertOptions(ConvertCodec::proRes422);
    other.quality = ConvertQuality::best;
    EXPECT_NE(other, convertOptions(ConvertCodec::proRes422));
}

// estimate tells two situations apart: empty means that there is no figure to show, as for ProRes,
// while 0 is the figure that an unknown length gives.
struct ConvertPlanCase {
    const char *name;
    qint64 byteSize;
    std::optional<double> duration;
    ConvertVideoOptions options;
    qint64 planned;
    std::optional<qint64> estimate;
    JobClass jobClass;
    const char *outputName;
};

class ConvertPlans : public ::testing::TestWithParam<ConvertPlanCase> {};

TEST_P(ConvertPlans, BitrateEstimateClassAndName)
{
    const ConvertPlanCase &param = GetParam();
    // The name has two dots to show that just the last suffix gives way to the new one, a.b.mov
    // becoming a.b.mp4.
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/videos/a.b.mov")), FileKind::video,
                  param.byteSize);
    item.durationSeconds = param.duration;
    const ConvertVideoJob job(item, param.options);
    EXPECT_EQ(job.plannedVideoBitrate(), param.planned);
    EXPECT_EQ(job.displayEstimate(), param.estimate);
    EXPECT_EQ(job.jobClass(), param.jobClass);
    EXPECT_EQ(ConvertVideoJob::outputName(item, param.options), QString::fromUtf8(param.outputName));
}

// balanced estimates (4,110,399 + 128,000) × 60 / 8 = 31,787,992 bytes. Without sound the 128,000
// drops out, giving 30,827,992, but the video plan stays the same. An unknown length counts as a
// 2,000,000 bit/s source, × 0.4 = 800,000. lowOverallBitrate has 278,000 − 128,000 = 150,000 for
// video; × 0.7 is 105,000, raised to the 150,000 floor. rewrap reports the full source size even
// with sound dropped, and is the one light job.
INSTANTIATE_TEST_SUITE_P(
    Job, ConvertPlans,
    ::testing::Values(
        // 60 s of 45 MB: source video 5,872,000; × 0.7 is 4,110,399.99… in doubles, truncated.
        ConvertPlanCase{"balanced", 45'000'000, 60.0, ConvertVideoOptions{}, 4'110'399, 31'787'992, JobClass::heavy,
                        "a.b.mp4"},
        ConvertPlanCase{"withoutAudio", 45'000'000, 60.0,
                        convertOptions(ConvertCodec::hevc, ConvertContainer::mov, true, false), 4'110'399,
                        30'827'992, JobClass::heavy, "a.b.mov"},
        ConvertPlanCase{"smallerUnknownLength", 1'000, std::nullopt,
                        convertOptions(ConvertCodec::h264, ConvertContainer::mp4, true, true, ConvertQuality::smaller),
                        800'000, 0, JobClass::heavy, "a.b.mp4"},
        ConvertPlanCase{"bestUnknownLength", 1'000, std::nullopt,
                        convertOptions(ConvertCodec::h264, ConvertContainer::mp4, true, true, ConvertQuality::best),
                        2'000'000, 0, JobClass::heavy, "a.b.mp4"},
        ConvertPlanCase{"lowOverallBitrate", 347'500, 10.0, ConvertVideoOptions{}, 150'000, 347'500, JobClass::heavy,
                        "a.b.mp4"},
        ConvertPlanCase{"proRes", 45'000'000, 60.0, convertOptions(ConvertCodec::proRes422), 4'110'399, std::nullopt,
                        JobClass::heavy, "a.b.mov"},
        ConvertPlanCase{"rewrap", 45'000'000, 60.0,
                        convertOptions(ConvertCodec::sameAsSource, ConvertContainer::mp4, true, false), 4'110'399,
                        45'000'000, JobClass::light, "a.b.mp4"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
