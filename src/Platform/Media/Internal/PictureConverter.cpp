/*
 * Both directions follow the same steps: get a scaler for the sizes and formats, set its matrix
 * and ranges, then convert into newly allocated memory. Each direction has a scaler of its own, so
 * alternating between reading and writing does not rebuild one at every call. The RGB side is full
 * range both ways.
 */
#include "Platform/Media/Internal/PictureConverter.h"

#include "Platform/Media/Internal/PlanarFrames.h"
#include "Platform/Media/MediaError.h"

namespace Ffmpeg {

namespace {

[[noreturn]] void failConversion(const QString &operation)
{
    throw MediaError(MediaError::Stage::filter, QString(), operation, QStringLiteral("the scaler refused the picture"));
}

} // namespace

QImage PictureConverter::toImage(const AVFrame *frame, AVColorSpace fallback)
{
    const AVPixelFormat format = AVPixelFormat(frame->format);
    // Ownership goes to swscale for the call: it returns the same context if nothing changed, and
    // otherwise frees it and makes another.
    m_reader.reset(sws_getCachedContext(m_reader.release(), frame->width, frame->height, format, frame->width,
                                        frame->height, AV_PIX_FMT_RGBA, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!m_reader)
        failConversion(QStringLiteral("convert picture to RGB"));
    // The yuvj formats are full range by definition, even when the range tag is unset.
    const bool fullRange = frame->color_range == AVCOL_RANGE_JPEG || format == AV_PIX_FMT_YUVJ420P
        || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P;
    const int *coefficients = sws_getCoefficients(matrixOf(frame, fallback));
    sws_setColorspaceDetails(m_reader.get(), coefficients, fullRange ? 1 : 0, coefficients, 1, 0, 1 << 16, 1 << 16);

    QImage image(frame->width, frame->height, QImage::Format_RGBA8888);
    // QImage reports a failed allocation as a null image rather than by throwing.
    if (image.isNull())
        throw std::bad_alloc();
    uint8_t *planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(m_reader.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) < 0)
        failConversion(QStringLiteral("convert picture to RGB"));
    return image;
}

FramePtr PictureConverter::toPlanar(const QImage &image, AVPixelFormat format, QSize size, const YuvEncoding &encoding)
{
    // Painted frames are opaque, so Qt's premultiplied 32-bit pixels (B, G, R, A in memory on little-endian
    // machines) are read as they are.
    const bool bgra = Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        && (image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32
            || image.format() == QImage::Format_RGB32);
    // An image already in a readable layout is only shared here; other formats cost a full
    // conversion before scaling.
    const QImage rgb = bgra || image.format() == QImage::Format_RGBA8888
        ? image
        : image.convertToFormat(QImage::Format_RGBA8888);
    m_writer.reset(sws_getCachedContext(m_writer.release(), rgb.width(), rgb.height(),
                                        bgra ? AV_PIX_FMT_BGRA : AV_PIX_FMT_RGBA, size.width(),
                                        size.height(), format, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!m_writer)
        failConversion(QStringLiteral("convert picture from RGB"));
    const int *coefficients = sws_getCoefficients(encoding.matrix);
    // The arguments run source first, then destination: full-range RGB in, the range of the
    // encoding out.
    sws_setColorspaceDetails(m_writer.get(), coefficients, 1, coefficients, encoding.fullRange ? 1 : 0, 0, 1 << 16,
                             1 << 16);

    FramePtr frame = allocatePlanar(format, size);
    // constBits() reads the shared pixels in place, where bits() would detach and copy the whole
    // image.
    const uint8_t *const planes[4] = {rgb.constBits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(rgb.bytesPerLine()), 0, 0, 0};
    if (sws_scale(m_writer.get(), planes, strides, 0, rgb.height(), frame->data, frame->linesize) < 0)
        failConversion(QStringLiteral("convert picture from RGB"));
    // The tags must name the matrix and range just used, or a later reader would decode the
    // colours differently.
    frame->colorspace = encoding.matrix;
    frame->color_range = encoding.fullRange ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    return frame;
}

} // namespace Ffmpeg
