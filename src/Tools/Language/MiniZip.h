#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

/// A ZIP archive writer for small in-memory packages (Office Open XML): every entry stored uncompressed, with
/// its CRC-32, no timestamps, extra fields, comments or ZIP64 records. Pure; any thread.
namespace MiniZip {

struct Entry {
    QString name; ///< stored as its UTF-8 bytes
    QByteArray data;
};

/// The archive of `entries`, in that order in the file and in its central directory. Throws
/// std::length_error beyond the classic format's limits (65,535 entries, names of 65,535 bytes, sizes and
/// offsets below 4 GiB), which no spreadsheet of ours comes near.
QByteArray archive(const QList<Entry> &entries);

/// The CRC-32 of ZIP and zlib (reflected polynomial 0xEDB88320); 0 for no data.
std::uint32_t crc32(const QByteArray &data);

} // namespace MiniZip
