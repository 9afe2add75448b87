/*
 * Reads one named entry out of a ZIP archive held in memory and writes archives of uncompressed
 * entries. Reading goes from the back: it finds the end record, walks the central directory to the
 * wanted name, then follows that record to the local header and the data. Cursor checks the bounds
 * of each field read and of the compressed data, and failures while reading are thrown through
 * fail with the caller's path. Writing builds the entries and the directory side by side and joins
 * them at the end.
 */
#include "Platform/Language/Internal/ZipEntries.h"

#include "Platform/Core/Error.h"

#include <QtEndian>

#include <zlib.h>

#include <memory>

namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr qsizetype kEndOfDirectorySize = 22;
// The date packs years since 1980, the month and the day into 7, 4 and 5 bits, giving 33 here. A
// day or month of 0 would be no valid date.
constexpr quint16 kDosDate1980 = (0 << 9) | (1 << 5) | 1; // 1980-01-01, the earliest a ZIP can say

[[noreturn]] void fail(const QString &path, const QString &detail)
{
    throw Error(QStringLiteral("read"), path, QStringLiteral("read the Word document's archive"), detail);
}

// Reads little-endian numbers and byte ranges at absolute offsets of the archive, throwing instead
// of reading past its end. It holds references only, so the archive and the path must outlive it.
class Cursor {
public:
    Cursor(const QByteArray &bytes, const QString &path) : m_bytes(bytes), m_path(path) {}

    quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(span(at, 2)); }
    quint32 u32(qsizetype at) const { return qFromLittleEndian<quint32>(span(at, 4)); }
    const char *span(qsizetype at, qint64 length) const
    {
        // Testing `at` against the size first keeps the subtraction from going negative, and
        // subtracting avoids an overflow in at + length. With 100 bytes, 4 bytes at 98 fail
        // because only 2 are left, while 0 bytes at 100 pass.
        if (at < 0 || length < 0 || at > m_bytes.size() || length > m_bytes.size() - at)
            fail(m_path, QStringLiteral("the archive is damaged (a record runs past its end)"));
        return m_bytes.constData() + at;
    }

private:
    const QByteArray &m_bytes;
    const QString &m_path;
};

struct InflateEnd {
    void operator()(z_stream *stream) const { inflateEnd(stream); }
};

// Inflates piece by piece through a 64 KiB buffer, so the output grows with what really comes out
// and not with a size the archive claims.
QByteArray inflateRaw(const char *data, qint64 size, qint64 maxBytes, const QString &path)
{
    z_stream stream{};
    // Negative window bits select raw deflate data, as ZIP stores it, with no zlib header or
    // trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        fail(path, QStringLiteral("zlib could not start inflating"));
    // The stream lives on the stack, so the deleter only calls inflateEnd. It is set up after a
    // successful start and covers every return and throw below.
    const std::unique_ptr<z_stream, InflateEnd> owner(&stream);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    stream.avail_in = static_cast<uInt>(size);
    QByteArray output;
    char buffer[64 * 1024];
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        const int result = inflate(&stream, Z_NO_FLUSH);
        // When a call can make no progress zlib returns Z_BUF_ERROR, which ends here too, so input
        // that stops early cannot keep the loop running.
        if (result != Z_OK && result != Z_STREAM_END)
            fail(path, QStringLiteral("the archive is damaged (%1)").arg(QString::fromUtf8(stream.msg ? stream.msg : "inflate failed")));
        const qint64 produced = static_cast<qint64>(sizeof buffer - stream.avail_out);
        // Checked before appending, so `output` never grows past the cap. With a cap of 100000
        // bytes, a first full buffer of 65536 is kept and a second one, making 131072, is refused.
        if (output.size() + produced > maxBytes)
            fail(path, QStringLiteral("an entry inflates to more than %1 bytes").arg(maxBytes));
        output.append(buffer, produced);
        if (result == Z_STREAM_END)
            return output;
        if (produced == 0 && stream.avail_in == 0)
            fail(path, QStringLiteral("the archive is damaged (a compressed entry ends early)"));
    }
}

void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray ZipEntries::read(const QByteArray &archive, const QString &name, qint64 maxBytes, const QString &path)
{
    const Cursor at(archive, path);
    if (archive.size() < kEndOfDirectorySize)
        fail(path, QStringLiteral("the file is not a ZIP archive"));
    // The end record sits in the last 22 bytes plus a comment of at most 65535.
    qsizetype end = -1;
    const qsizetype earliest = std::max<qsizetype>(0, archive.size() - kEndOfDirectorySize - 0xFFFF);
    // Searches backwards, so the signature nearest the end of the archive wins. A file of 1000
    // bytes is searched from offset 978 down to 0.
    for (qsizetype i = archive.size() - kEndOfDirectorySize; i >= earliest; --i) {
        if (at.u32(i) == kEndOfDirectory) {
            end = i;
            break;
        }
    }
    if (end < 0)
        fail(path, QStringLiteral("the file is not a ZIP archive"));

    const quint16 count = at.u16(end + 10);
    qsizetype record = at.u32(end + 16);
    // Names are compared as exact UTF-8 bytes, so case matters; of two entries with the same name
    // the first in the directory is returned.
    const QByteArray wanted = name.toUtf8();
    for (quint16 i = 0; i < count; ++i) {
        if (at.u32(record) != kCentralHeader)
            fail(path, QStringLiteral("the archive's directory is damaged"));
        const quint16 method = at.u16(record + 10);
        const quint32 checksum = at.u32(record + 16);
        const quint32 compressedSize = at.u32(record + 20);
        const quint32 size = at.u32(record + 24);
        const quint16 nameLength = at.u16(record + 28);
        const quint16 extraLength = at.u16(record + 30);
        const quint16 commentLength = at.u16(record + 32);
        const quint32 localOffset = at.u32(record + 42);
        const QByteArray entryName(at.span(record + 46, nameLength), nameLength);
        // Moves to the next record before the name is tested, so that `continue` can skip an
        // entry: 46 fixed bytes, then the three parts of varying length.
        record += 46 + nameLength + extraLength + commentLength;
        if (entryName != wanted)
            continue;

        if (compressedSize == 0xFFFFFFFF || size == 0xFFFFFFFF || localOffset == 0xFFFFFFFF)
            fail(path, QStringLiteral("ZIP64 archives are not read"));
        // Refuses an oversized claim before any work is done. The claim may be too small, so
        // inflateRaw counts the real output against the same cap.
        if (size > maxBytes)
            fail(path, QStringLiteral("an entry inflates to more than %1 bytes").arg(maxBytes));
        if (at.u32(localOffset) != kLocalHeader)
            fail(path, QStringLiteral("an entry's local header is damaged"));
        // The name and extra lengths are read again from the local header, since its extra part
        // may differ from the directory's. With a local header at 0, a name of 17 bytes and no
        // extra part, the data starts at 47.
        const qsizetype data = localOffset + 30 + at.u16(localOffset + 26) + at.u16(localOffset + 28);
        const char *bytes = at.span(data, compressedSize);
        QByteArray content;
        if (method == 0)
            content = QByteArray(bytes, compressedSize);
        else if (method == 8)
            content = inflateRaw(bytes, compressedSize, maxBytes, path);
        else
            fail(path, QStringLiteral("an entry uses compression method %1").arg(method));
        // Checked on the uncompressed bytes, so it covers both the stored and the inflated case.
        if (crc32(0, reinterpret_cast<const Bytef *>(content.constData()), static_cast<uInt>(content.size())) != checksum)
            fail(path, QStringLiteral("an entry's checksum does not match"));
        return content;
    }
    fail(path, QStringLiteral("the archive holds no %1").arg(name));
}

// Each size and offset must fit 32 bits, and the entry count and each name's length 16 bits,
// because the fields hold no more. An empty list gives just the 22-byte end record.
QByteArray ZipEntries::write(const QList<Entry> &entries)
{
    QByteArray out;
    QByteArray directory;
    for (const Entry &entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        const auto crc = static_cast<quint32>(
            crc32(0, reinterpret_cast<const Bytef *>(entry.data.constData()), static_cast<uInt>(entry.data.size())));
        const auto size = static_cast<quint32>(entry.data.size());
        // Taken before the local header is appended, because the directory must point at the
        // header's first byte. After a first entry with a name of 1 byte and 3 bytes of data, the
        // second starts at 30 + 1 + 3 = 34.
        const auto offset = static_cast<quint32>(out.size());

        put32(out, kLocalHeader);
        put16(out, 20);          // version needed: 2.0
        put16(out, 1 << 11);     // names are UTF-8
        put16(out, 0);           // stored
        put16(out, 0);           // time 00:00
        put16(out, kDosDate1980);
        put32(out, crc);
        // The compressed and the uncompressed size are the same because the data is stored as it
        // is.
        put32(out, size);
        put32(out, size);
        put16(out, static_cast<quint16>(name.size()));
        put16(out, 0);
        out.append(name);
        out.append(entry.data);

        // The directory record repeats the local header's values; they must agree, as readers may
        // use either.
        put32(directory, kCentralHeader);
        put16(directory, 20);    // made by: 2.0
        put16(directory, 20);
        put16(directory, 1 << 11);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, kDosDate1980);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, static_cast<quint16>(name.size()));
        put16(directory, 0);     // extra
        put16(directory, 0);     // comment
        put16(directory, 0);     // disk
        put16(directory, 0);     // internal attributes
        put32(directory, 0);     // external attributes
        put32(directory, offset);
        directory.append(name);
    }
    // Must be taken before the directory is appended, since the end record gives the place where
    // the directory begins.
    const auto directoryOffset = static_cast<quint32>(out.size());
    out.append(directory);
    put32(out, kEndOfDirectory);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<quint16>(entries.size()));
    put16(out, static_cast<quint16>(entries.size()));
    put32(out, static_cast<quint32>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}
