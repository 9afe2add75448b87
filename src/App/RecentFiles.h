#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <optional>

class Settings;

/// One remembered result: the output a batch produced, the input it came from and the tool that made it.
/// A plain value: any thread. Equal when all six fields are equal.
struct RecentFile {
    /// The input's file name when the entry was recorded.
    QString sourceName;
    QUrl source;
    QUrl output;
    QString toolID;
    qint64 outputBytes = 0;
    QDateTime date;

    /// The output's local path, which tells entries apart.
    QString id() const;
    /// The line shown for the entry: the verb, and for the compress tools " · " and the output's size.
    QString summary() const;

    bool operator==(const RecentFile &) const = default;
};

Q_DECLARE_METATYPE(RecentFile)

/// The remembered results, newest first, at most `limit` kept, stored under "RecentFiles" as compact JSON
/// bytes (dates as seconds since 2001-01-01T00:00:00Z, URLs as their encoded text). Pure functions over the
/// store they are given; GUI thread (the store's).
namespace RecentFiles {

inline constexpr int limit = 12;

/// The stored list exactly as stored (not cut, sorted or cleaned); empty when the value is missing, not
/// bytes, or unreadable in any part: all or nothing. An entry naming anything but a local file is unreadable.
QList<RecentFile> load(const Settings &settings);
/// `additions` in their order, then the entries of `existing` whose output none of them has; at most `limit`.
QList<RecentFile> adding(const QList<RecentFile> &additions, const QList<RecentFile> &existing);
/// Stores the first `limit` entries, replacing what was stored.
void save(const QList<RecentFile> &list, Settings &settings);

/// The JSON bytes `save` stores, and their reading (nothing when unreadable).
QByteArray encode(const QList<RecentFile> &list);
std::optional<QList<RecentFile>> decode(const QByteArray &data);

/// The past-tense phrase for a result of `toolId`: "Compressed", "Converted to JPG", "Done with Trim", ….
QString verb(const QString &toolId, const QUrl &output);

} // namespace RecentFiles
