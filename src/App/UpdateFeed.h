#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

/// What one update check found, as the user is told it.
struct UpdateCheckResult {
    enum class Outcome { available, upToDate, failed };

    Outcome outcome = Outcome::failed;
    /// available: the newer version; upToDate: the running one; failed: empty.
    QString version;
    /// available: the release notes, plain text (may be empty).
    QString notes;
    /// available: where the new version is downloaded: the feed's page when the network policy allows it,
    /// else the fixed download page.
    QUrl page;
    /// failed: why, for the log.
    QString detail;

    /// "Pellovane 0.2.0 is available", "Pellovane 0.1.0 is up to date." or "Pellovane couldn't check for
    /// updates.".
    QString headline() const;

    static UpdateCheckResult failure(QString detail);

    bool operator==(const UpdateCheckResult &) const = default;
};

/// The update feed: a JSON object {"version": "0.2.0", "notes": "…", "page": "https://…"} that says which
/// version is the newest and where to get it. Nothing from it is run or downloaded; its page is only opened
/// in the browser, and only when the network policy allows it. Pure; any thread.
namespace UpdateFeed {

/// The page that offers every version: https://pellovane.app/download.
QUrl downloadPage();

/// What `body` says against the running version `running` (as the application reports it; an unreadable
/// one counts as 0). A body that is not such an object, or whose version is not wholly a version number
/// ("1.2", "0.10.3"), is a failure.
UpdateCheckResult read(const QByteArray &body, const QString &running);

} // namespace UpdateFeed
