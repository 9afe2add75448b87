/*
 * Turns bytes into text by trying strict UTF-8 first and ICU's charset guess second. The guess is
 * a matter of statistics while UTF-8 validity is a firm test, so the order matters. Both attempts
 * answer with nothing rather than with damaged text.
 */
#include "Platform/Language/TextEncoding.h"

#include "Platform/Language/LanguageLogging.h"

#include <QStringDecoder>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <memory>

namespace {

struct DetectorClose {
    void operator()(UCharsetDetector *detector) const { ucsdet_close(detector); }
};
struct ConverterClose {
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};

std::optional<QString> fromUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error too: in 63 61 66 E9 the last byte
    // opens a sequence that never completes, so these bytes go on to the detector.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

std::optional<QString> detected(const QByteArray &bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, DetectorClose> detector(ucsdet_open(&status));
    if (U_FAILURE(status))
        return std::nullopt;
    // The detector reads `bytes` in place and owns the match and its name, so it has to stay open
    // while `name` is in use.
    ucsdet_setText(detector.get(), bytes.constData(), static_cast<int32_t>(bytes.size()), &status);
    const UCharsetMatch *match = ucsdet_detect(detector.get(), &status);
    if (U_FAILURE(status) || !match)
        return std::nullopt;
    const char *name = ucsdet_getName(match, &status);
    if (U_FAILURE(status) || !name)
        return std::nullopt;

    std::unique_ptr<UConverter, ConverterClose> converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return std::nullopt;
    // Stop at bytes the encoding cannot hold instead of turning them into replacement characters.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Two UTF-16 units per byte, with two to spare; a result that still did not fit would be
    // reported as a failure below.
    QString text(bytes.size() * 2 + 2, Qt::Uninitialized);
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar *>(text.data()),
                                         static_cast<int32_t>(text.size()), bytes.constData(),
                                         static_cast<int32_t>(bytes.size()), &status);
    // ICU calls do nothing once `status` holds a failure, so this one check also covers setting
    // the callback.
    if (U_FAILURE(status)) {
        qCDebug(lcLanguage) << "The bytes do not convert from" << name << u_errorName(status);
        return std::nullopt;
    }
    text.truncate(length);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

std::optional<QString> TextEncoding::decode(const QByteArray &bytes)
{
    if (auto text = fromUtf8(bytes))
        return text;
    return detected(bytes);
}
