/*
 * Answers what each convert codec choice is called and what it can do: copy streams, take a
 * bitrate, carry HDR, force MOV. The converter, the job and the options ask these predicates
 * instead of comparing cases themselves, so a new codec needs an answer in each of them.
 */
#include "Tools/Video/Convert/ConvertCodec.h"

#include "Tools/Shared/StringValues.h"

namespace ConvertCodecs {

const QList<ConvertCodec> &allCases()
{
    static const QList<ConvertCodec> cases{ConvertCodec::sameAsSource, ConvertCodec::h264, ConvertCodec::hevc,
                                           ConvertCodec::proRes422};
    return cases;
}

// The switch has no default, which lets the compiler warn about a case without an id. The empty
// string after it is reached only by a value outside the enumeration.
QString toString(ConvertCodec codec)
{
    switch (codec) {
    case ConvertCodec::sameAsSource:
        return QStringLiteral("sameAsSource");
    case ConvertCodec::h264:
        return QStringLiteral("h264");
    case ConvertCodec::hevc:
        return QStringLiteral("hevc");
    case ConvertCodec::proRes422:
        return QStringLiteral("proRes422");
    }
    return {};
}

// Goes through allCases and toString, so a new codec can be read back only once it is listed
// there.
std::optional<ConvertCodec> fromString(const QString &value)
{
    return fromStringValue<ConvertCodec>(allCases(), value, [](ConvertCodec candidate) { return toString(candidate); });
}

QString title(ConvertCodec codec)
{
    switch (codec) {
    case ConvertCodec::sameAsSource:
        return QStringLiteral("Same as source");
    case ConvertCodec::h264:
        return QStringLiteral("H.264");
    case ConvertCodec::hevc:
        return QStringLiteral("HEVC");
    case ConvertCodec::proRes422:
        return QStringLiteral("ProRes 422");
    }
    return {};
}

QString subtitle(ConvertCodec codec)
{
    switch (codec) {
    case ConvertCodec::sameAsSource:
        return QStringLiteral("Just change the container \u2014 instant, lossless.");
    case ConvertCodec::h264:
        return QStringLiteral("Most compatible \u2014 plays everywhere.");
    case ConvertCodec::hevc:
        return QStringLiteral("Smaller files, keeps HDR \u2014 needs a recent device.");
    case ConvertCodec::proRes422:
        return QStringLiteral("Edit-ready quality, large files (MOV).");
    }
    return {};
}

bool isPassthrough(ConvertCodec codec)
{
    return codec == ConvertCodec::sameAsSource;
}

// Not simply the opposite of isPassthrough: ProRes is encoded too but takes no bitrate, so both
// are false for it.
bool usesBitrate(ConvertCodec codec)
{
    return codec == ConvertCodec::h264 || codec == ConvertCodec::hevc;
}

bool carriesHDR(ConvertCodec codec)
{
    return codec == ConvertCodec::hevc || codec == ConvertCodec::proRes422;
}

bool requiresMOV(ConvertCodec codec)
{
    return codec == ConvertCodec::proRes422;
}

// The empty result for sameAsSource must be tested before use. For hevc this is the encoder for
// SDR; VideoConverter::reencode swaps in hevcMain10 when HDR is kept.
std::optional<::VideoCodec> mediaCodec(ConvertCodec codec)
{
    switch (codec) {
    case ConvertCodec::sameAsSource:
        return std::nullopt;
    case ConvertCodec::h264:
        return ::VideoCodec::h264;
    case ConvertCodec::hevc:
        return ::VideoCodec::hevc;
    case ConvertCodec::proRes422:
        return ::VideoCodec::proRes422;
    }
    return std::nullopt;
}

} // namespace ConvertCodecs
