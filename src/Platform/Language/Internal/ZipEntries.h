#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

/// The few ZIP operations Word documents need. Reading trusts nothing in the archive: every size is checked
/// against the archive's own length and against `maxBytes`, which bounds what one entry may inflate to, so a
/// small archive that claims or inflates to gigabytes stops at the cap. Writing makes stored (uncompressed)
/// entries with their CRC-32 and a fixed date, so the same entries always give the same bytes. Pure.
namespace ZipEntries {

struct Entry {
    QString name;
    QByteArray data;
};

/// The uncompressed bytes of the entry `name` of the archive `archive`. Throws Error (stage "read") when
/// the archive is not a ZIP file, lacks the entry, uses a method other than stored or deflate, is damaged,
/// or the entry would inflate beyond `maxBytes`.
QByteArray read(const QByteArray &archive, const QString &name, qint64 maxBytes, const QString &path);

/// An archive of `entries`, in order, all stored.
QByteArray write(const QList<Entry> &entries);

} // namespace ZipEntries
