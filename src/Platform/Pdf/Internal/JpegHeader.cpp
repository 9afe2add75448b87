#include "Platform/Pdf/Internal/JpegHeader.h"

namespace {

int byteAt(const QByteArray &bytes, qsizetype index)
{
    return static_cast<unsigned char>(bytes.at(index));
}

int wordAt(const QByteArray &bytes, qsizetype index)
{
    return (byteAt(bytes, index) << 8) | byteAt(bytes, index + 1);
}

// Markers from 0xC0 to 0xCF start a frame, except DHT (C4), JPG (C8) and DAC (CC).
bool isFrameMarker(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, with no length after them: TEM and the restart markers.
bool isStandalone(int marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

} // namespace

std::optional<JpegHeader> readJpegHeader(const QByteArray &bytes)
{
    if (bytes.size() < 4 || byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8)
        return std::nullopt;
    std::optional<JpegHeader> header;
    qsizetype at = 2;
    while (at < bytes.size()) {
        if (byteAt(bytes, at) != 0xFF)
            return std::nullopt;
        while (at < bytes.size() && byteAt(bytes, at) == 0xFF)
            ++at; // fill bytes
        if (at >= bytes.size())
            return std::nullopt;
        const int marker = byteAt(bytes, at++);
        if (isStandalone(marker))
            continue;
        if (marker == 0xD9 || at + 2 > bytes.size())
            return std::nullopt; // the image ended before any scan
        const int length = wordAt(bytes, at);
        if (length < 2 || at + length > bytes.size())
            return std::nullopt;
        if (marker == 0xDA)
            return header;
        if (isFrameMarker(marker) && !header) {
            if (length < 8)
                return std::nullopt;
            JpegHeader frame;
            frame.frameMarker = marker;
            frame.precision = byteAt(bytes, at + 2);
            frame.height = wordAt(bytes, at + 3);
            frame.width = wordAt(bytes, at + 5);
            frame.components = byteAt(bytes, at + 7);
            header = frame;
        }
        at += length;
    }
    return std::nullopt;
}
