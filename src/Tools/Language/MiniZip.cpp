/*
 * Builds a ZIP archive in memory, storing each entry uncompressed. One loop writes every entry's
 * local header and data to the output while collecting its central directory record in a second
 * buffer; the directory and the end record follow. The running offset links the two parts, and
 * sizes that do not fit the format's 16-bit and 32-bit fields throw `std::length_error`.
 */
#include "Tools/Language/MiniZip.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace {

// `le32` writes the low byte first, so this signature appears in the file as 50 4B 03 04, the
// familiar "PK" start.
constexpr std::uint32_t kLocalHeader = 0x04034B50;
constexpr std::uint32_t kCentralHeader = 0x02014B50;
constexpr std::uint32_t kEndOfDirectory = 0x06054B50;
constexpr std::uint16_t kVersion = 20;
constexpr qint64 kMax16 = std::numeric_limits<std::uint16_t>::max();
constexpr qint64 kMax32 = std::numeric_limits<std::uint32_t>::max();

// Holds the CRC of each possible byte value, so that `crc32` can take a whole byte per step
// instead of eight single bits.
const std::array<std::uint32_t, 256> &crcTable()
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t value = n;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            entries[n] = value;
        }
        return entries;
    }();
    return table;
}

// Writes the low 16 bits, low byte first, and drops higher bits silently, so sizes and counts must
// pass `requireBelow` beforehand.
void le16(QByteArray &out, qint64 value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void le32(QByteArray &out, qint64 value)
{
    le16(out, value & 0xFFFF);
    le16(out, (value >> 16) & 0xFFFF);
}

// The limit itself is allowed: 65,535 entries pass, 65,536 throw.
void requireBelow(qint64 value, qint64 limit, const char *what)
{
    if (value > limit)
        throw std::length_error(what);
}

} // namespace

// The standard CRC-32 starts with all bits set and inverts the result, so empty data gives 0.
std::uint32_t MiniZip::crc32(const QByteArray &data)
{
    const std::array<std::uint32_t, 256> &table = crcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    // The cast matters where `char` is signed: a byte such as 0xFF would otherwise be
    // sign-extended before the XOR.
    for (const char byte : data)
        crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QByteArray MiniZip::archive(const QList<Entry> &entries)
{
    requireBelow(entries.size(), kMax16, "a ZIP archive holds at most 65,535 entries");
    QByteArray out;
    QByteArray directory;
    qint64 offset = 0;
    for (const Entry &entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        requireBelow(name.size(), kMax16, "a ZIP entry's name is at most 65,535 bytes");
        requireBelow(entry.data.size(), kMax32, "a ZIP entry is smaller than 4 GiB");
        // Checked before the header is written, as this offset goes into a 32-bit directory field.
        requireBelow(offset, kMax32, "a ZIP archive is smaller than 4 GiB");
        const std::uint32_t crc = crc32(entry.data);

        le32(out, kLocalHeader);
        le16(out, kVersion);
        le16(out, 0); // flags
        le16(out, 0); // stored
        // With time and date fixed at zero, the same entries always produce the same bytes.
        le16(out, 0); // time
        le16(out, 0); // date
        le32(out, crc);
        // The compressed and uncompressed sizes are equal because the data is stored as it is.
        le32(out, entry.data.size());
        le32(out, entry.data.size());
        le16(out, name.size());
        le16(out, 0); // extra field
        out.append(name);
        out.append(entry.data);

        le32(directory, kCentralHeader);
        le16(directory, kVersion); // made by
        le16(directory, kVersion); // needed
        le16(directory, 0);        // flags
        le16(directory, 0);        // stored
        le16(directory, 0);        // time
        le16(directory, 0);        // date
        le32(directory, crc);
        le32(directory, entry.data.size());
        le32(directory, entry.data.size());
        le16(directory, name.size());
        le16(directory, 0); // extra field
        le16(directory, 0); // comment
        le16(directory, 0); // disk
        le16(directory, 0); // internal attributes
        le32(directory, 0); // external attributes
        // Points back to the start of this entry's local header, so `offset` may only advance
        // afterwards.
        le32(directory, offset);
        directory.append(name);

        // The 30 bytes are the fixed part of the local header written above: 4 + 5×2 + 3×4 + 2×2.
        // A 5-byte name with 10 bytes of data moves the offset by 45.
        offset += 30 + name.size() + entry.data.size();
    }
    // The check in the loop ran before the last entry was added, so the final offset, where the
    // directory starts, needs its own.
    requireBelow(offset, kMax32, "a ZIP archive is smaller than 4 GiB");
    requireBelow(directory.size(), kMax32, "a ZIP directory is smaller than 4 GiB");
    out.append(directory);
    le32(out, kEndOfDirectory);
    // Two disk numbers, both zero for an archive in one piece; likewise the entry count is written
    // twice, for this disk and in total.
    le16(out, 0);
    le16(out, 0);
    le16(out, entries.size());
    le16(out, entries.size());
    le32(out, directory.size());
    le32(out, offset);
    le16(out, 0); // comment
    return out;
}
