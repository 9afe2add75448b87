/*
 * Compresses a QImage into HEIC bytes in memory. The picture is converted to 8-bit interleaved RGB
 * or RGBA, copied into a libheif image and encoded into a context; metadata is then attached to
 * the encoded image, and the context is written out through a callback. Errors from these steps
 * are thrown as ImagingError, and the owning pointers release the libheif objects as the exception
 * passes.
 */
#include "Platform/Imaging/HeifEncoder.h"

#include "Platform/Imaging/Internal/HeifHandles.h"
#include "Platform/Imaging/ImagingError.h"

#include <QColorSpace>

#include <cstring>

using namespace HeifHandles;

namespace HeifEncoder {
namespace {

[[noreturn]] void fail(const QString &reason)
{
    throw ImagingError(QStringLiteral("encode HEIC"), QString(), reason);
}

void check(const heif_error &error)
{
    if (failed(error))
        fail(text(error));
}

// libheif may deliver the file in several pieces, so each is appended. userData is the QByteArray
// that encode() passes to heif_context_write.
heif_error appendToBuffer(heif_context *, const void *data, size_t size, void *userData)
{
    static_cast<QByteArray *>(userData)->append(static_cast<const char *>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

ImagePtr toHeifImage(const QImage &source)
{
    const bool alpha = source.hasAlphaChannel();
    const QImage image = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (image.isNull())
        fail(QStringLiteral("the picture could not be converted to RGB"));

    heif_image *raw = nullptr;
    check(heif_image_create(image.width(), image.height(), heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &raw));
    ImagePtr heifImage(raw);
    check(heif_image_add_plane(heifImage.get(), heif_channel_interleaved, image.width(), image.height(), 8));
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(heifImage.get(), heif_channel_interleaved, &stride);
    if (!plane)
        fail(QStringLiteral("no pixel plane"));
    // Only the pixel bytes of a row are copied, since the strides may differ: 5 RGB pixels make 15
    // bytes, whatever padding follows.
    const size_t rowBytes = size_t(image.width()) * (alpha ? 4 : 3);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(plane + size_t(y) * size_t(stride), image.constScanLine(y), rowBytes);

    const QColorSpace colorSpace = source.colorSpace();
    // Pictures in sRGB, or without a valid colour space, are stored with no ICC profile. The
    // result of setting one is not checked, so a failure there does not stop the encoding.
    if (colorSpace.isValid() && colorSpace != QColorSpace(QColorSpace::SRgb)) {
        const QByteArray icc = colorSpace.iccProfile();
        if (!icc.isEmpty())
            heif_image_set_raw_color_profile(heifImage.get(), "prof", icc.constData(), size_t(icc.size()));
    }
    return heifImage;
}

} // namespace

bool isAvailable()
{
    return heif_have_encoder_for_format(heif_compression_HEVC) != 0;
}

QByteArray encode(const QImage &image, int quality, int orientation, const QByteArray &exif, const QByteArray &xmp)
{
    if (image.isNull())
        fail(QStringLiteral("no picture"));
    ContextPtr context(heif_context_alloc());
    if (!context)
        fail(QStringLiteral("no context"));

    heif_encoder *rawEncoder = nullptr;
    check(heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder));
    const EncoderPtr encoder(rawEncoder);
    // Out-of-range values are brought to the nearest limit: 120 becomes 100 and -5 becomes 0.
    check(heif_encoder_set_lossy_quality(encoder.get(), std::clamp(quality, 0, 100)));

    const ImagePtr heifImage = toHeifImage(image);
    EncodingOptionsPtr options(heif_encoding_options_alloc());
    if (!options)
        fail(QStringLiteral("no encoding options"));
    options->save_alpha_channel = 1;
    // libheif numbers its orientations as EXIF does, so 6 converts directly; values outside 1 to
    // 8, such as 0, count as upright.
    options->image_orientation = (orientation >= 1 && orientation <= 8) ? heif_orientation(orientation)
                                                                        : heif_orientation_normal;

    heif_image_handle *rawHandle = nullptr;
    check(heif_context_encode_image(context.get(), heifImage.get(), encoder.get(), options.get(), &rawHandle));
    // Metadata is attached through this handle, so it can be added only after encoding, and must
    // be added before the context is written.
    const HandlePtr handle(rawHandle);

    if (!exif.isEmpty())
        check(heif_context_add_exif_metadata(context.get(), handle.get(), exif.constData(), int(exif.size())));
    if (!xmp.isEmpty())
        check(heif_context_add_XMP_metadata(context.get(), handle.get(), xmp.constData(), int(xmp.size())));

    QByteArray bytes;
    // The 1 is the version of libheif's writer structure, followed by its write callback.
    heif_writer writer{1, appendToBuffer};
    check(heif_context_write(context.get(), &writer, &bytes));
    return bytes;
}

} // namespace HeifEncoder
