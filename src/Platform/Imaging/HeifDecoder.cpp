/*
 * Turns HEIF bytes into a size or a QImage through libheif. Both paths go through open(), which
 * parses the container and finds the primary image; asking for the size stops there, while
 * decoding goes on to produce pixels, copy them into a QImage and attach the colour profile.
 * Overloads taking a path read the file and hand its bytes to the in-memory ones. Failures come
 * back as an empty optional or a null image.
 */
#include "Platform/Imaging/HeifDecoder.h"

#include "Platform/Imaging/Internal/FileBytes.h"
#include "Platform/Imaging/Internal/HeifHandles.h"

#include <QColorSpace>

#include <cstring>

using namespace HeifHandles;

namespace HeifDecoder {
namespace {

/// A context reading `encoded` in place: the bytes are shared with it and outlive it (members are destroyed
/// in reverse order).
struct Opened {
    // Must stay the first member: the handle and context are then released before the bytes that
    // libheif still points into.
    QByteArray encoded;
    ContextPtr context;
    HandlePtr handle;
};

std::optional<Opened> open(const QByteArray &encoded)
{
    Opened opened;
    // Stored before parsing so that libheif gets a pointer into the copy kept here. Moving the
    // struct out later does not move the shared byte data.
    opened.encoded = encoded;
    opened.context.reset(heif_context_alloc());
    if (!opened.context || opened.encoded.isEmpty())
        return std::nullopt;
    if (failed(heif_context_read_from_memory_without_copy(opened.context.get(), opened.encoded.constData(),
                                                          size_t(opened.encoded.size()), nullptr)))
        return std::nullopt;
    heif_image_handle *handle = nullptr;
    if (failed(heif_context_get_primary_image_handle(opened.context.get(), &handle)))
        return std::nullopt;
    opened.handle.reset(handle);
    // Reached only with a parsed context and a valid handle, so callers need to test just the
    // optional.
    return opened;
}

QColorSpace iccColorSpace(const heif_image_handle *handle)
{
    const size_t size = heif_image_handle_get_raw_color_profile_size(handle);
    // No profile yields an invalid QColorSpace, which decode() takes as nothing to attach.
    if (size == 0)
        return {};
    QByteArray profile(qsizetype(size), Qt::Uninitialized);
    if (failed(heif_image_handle_get_raw_color_profile(handle, profile.data())))
        return {};
    return QColorSpace::fromIccProfile(profile);
}

} // namespace

std::optional<QSize> displayedSize(const QString &path)
{
    const std::optional<QByteArray> encoded = FileBytes::read(path);
    return encoded ? displayedSize(*encoded) : std::nullopt;
}

std::optional<QSize> displayedSize(const QByteArray &encoded)
{
    const std::optional<Opened> opened = open(encoded);
    if (!opened)
        return std::nullopt;
    const QSize size(heif_image_handle_get_width(opened->handle.get()), heif_image_handle_get_height(opened->handle.get()));
    if (size.isEmpty())
        return std::nullopt;
    return size;
}

QImage decode(const QString &path, Transforms transforms)
{
    const std::optional<QByteArray> encoded = FileBytes::read(path);
    return encoded ? decode(*encoded, transforms) : QImage();
}

QImage decode(const QByteArray &encoded, Transforms transforms)
{
    const std::optional<Opened> opened = open(encoded);
    if (!opened)
        return {};
    heif_image_handle *handle = opened->handle.get();
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;

    DecodingOptionsPtr options(heif_decoding_options_alloc());
    if (!options)
        return {};
    options->ignore_transformations = transforms == Transforms::ignore ? 1 : 0;
    // The copy below counts one byte per channel, so deeper pictures have to be reduced to 8 bits
    // first.
    options->convert_hdr_to_8bit = 1;

    heif_image *decodedRaw = nullptr;
    if (failed(heif_decode_image(handle, &decodedRaw, heif_colorspace_RGB,
                                 alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get())))
        return {};
    const ImagePtr decoded(decodedRaw);

    // Measured on the decoded image, not the handle, because ignoring the transformations can swap
    // width and height.
    const int width = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    if (!pixels || width <= 0 || height <= 0)
        return {};

    // The QImage format has to match how the alpha was stored, or Qt would multiply the colours by
    // alpha twice or not at all.
    const bool premultiplied = alpha && heif_image_handle_is_premultiplied_alpha(handle) != 0;
    QImage image(width, height,
                 !alpha ? QImage::Format_RGB888
                        : (premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888));
    if (image.isNull())
        return {};
    const size_t rowBytes = size_t(width) * (alpha ? 4 : 3);
    // Rows are copied singly because the two strides may differ: an RGB row 5 pixels wide holds 15
    // bytes, but QImage pads it to 16.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels + size_t(y) * size_t(stride), rowBytes);
    const QColorSpace colorSpace = iccColorSpace(handle);
    if (colorSpace.isValid())
        image.setColorSpace(colorSpace);
    return image;
}

} // namespace HeifDecoder
