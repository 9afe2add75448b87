#pragma once

#include "App/QuickActions/QuickAction.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

/// One file-manager request: the raw value of a quick action and the absolute paths of the chosen files, in
/// the order the file manager gave them. Its file is one JSON object with the members "tool" (a string) and
/// "paths" (an array of strings); further members are ignored. A plain value: any thread.
struct FileManagerRequest {
    /// The largest request file that is read; a bigger one is deleted unread.
    static constexpr qint64 maxFileBytes = 1024 * 1024;
    /// The most paths a request may name; one naming more is dropped.
    static constexpr qsizetype maxPaths = 2000;

    /// The raw value of a quick action; not checked here (an unknown one is dropped by routing).
    QString actionID;
    /// Plain file-system paths, not URLs.
    QStringList paths;

    /// The request for `urls` (local files), each as its plain path.
    static FileManagerRequest fromUrls(const QString &actionID, const QList<QUrl> &urls);
    /// The request in `json`, or nothing when it is not an object with a string "tool" and an array "paths"
    /// of strings, or names more than `maxPaths` paths.
    static std::optional<FileManagerRequest> decode(const QByteArray &json);
    /// The request as its file's content.
    QByteArray encode() const;

    /// The action whose raw value equals `actionID` exactly, or nothing.
    std::optional<QuickAction> action() const { return QuickActions::fromString(actionID); }
    /// Each path as a file URL, in order.
    QList<QUrl> urls() const;

    bool operator==(const FileManagerRequest &) const = default;
};

/// The wake-up URL that names a waiting request: pellovane://finder?request=<id>. Pure; any thread.
namespace FileManagerService {

/// Whether `id` is a request identifier: the 36-character form of a UUID, either letter case.
bool isRequestID(const QString &id);
/// The identifier the wake-up URL names, exactly as written; nothing for another scheme or host (compared
/// without letter case), no "request" item (its name compared exactly), or a first "request" item that is
/// not a UUID.
std::optional<QString> requestID(const QUrl &url);
/// The wake-up URL for `id`.
QUrl wakeUpURL(const QString &id);

} // namespace FileManagerService
