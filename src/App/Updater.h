#pragma once

#include "App/UpdateFeed.h"

#include <QDateTime>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class Settings;

/// The software-update driver: asks the project's site which version is the newest, once a day and when the
/// user asks, and announces what the user should see. It downloads and runs nothing: a newer version is
/// offered with its notes and the page it comes from.
///
/// The feed is fetched over HTTPS from the site's host only (every redirect hop checked), at most 64 KiB,
/// within 20 seconds. A daily check ("UpdateLastCheck" records the last one, so a check less than 24 hours
/// old makes no request, across restarts too) announces a newer version once ("UpdateOfferedVersion") and is
/// otherwise silent; an asked-for check always announces its answer, failures included.
///
/// An updater made without settings (a test host) never checks. A working one checks only once `start`ed
/// (after the window's first paint), and not while a check runs: `canCheckForUpdates` says when a check can
/// begin. GUI thread; the request runs asynchronously on Qt's network access.
class Updater final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    struct Options {
        QUrl feed = feedAddress();
        /// The hosts the feed and its redirects may reach (lower case).
        QStringList hosts{QStringLiteral("pellovane.app")};
        /// TLS for the request; none: the system's.
        std::optional<QSslConfiguration> tls;
        int timeoutMs = 20'000;
        qint64 maxBytes = 64 * 1024;
        /// The version that runs now; empty: `appVersion()` when the updater is made.
        QString runningVersion;
        /// The time now, in UTC.
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    };

    /// https://pellovane.app/updates/linux.json
    static QUrl feedAddress();
    static QString lastCheckKey() { return QStringLiteral("UpdateLastCheck"); }
    static QString offeredVersionKey() { return QStringLiteral("UpdateOfferedVersion"); }
    static constexpr qint64 checkIntervalSeconds = 24 * 60 * 60;

    /// An updater that never checks, for a test host.
    explicit Updater(QObject *parent = nullptr);
    /// An updater over `settings` (which must outlive it), checking once started.
    Updater(Settings &settings, Options options, QObject *parent = nullptr);
    ~Updater() override;

    /// True once started, while no check runs.
    bool canCheckForUpdates() const { return m_started && !m_reply; }
    /// Starts the daily checks: one at once when the last is 24 hours old or more (or lies in the future),
    /// else when it becomes so. Once; nothing for an updater without settings.
    void start();
    /// Checks now and announces the answer; nothing unless `canCheckForUpdates`.
    void checkForUpdates();

Q_SIGNALS:
    void canCheckForUpdatesChanged();
    /// What the user should see: every answer to `checkForUpdates`, and a daily check's newer version the
    /// first time it is found.
    void announced(const UpdateCheckResult &result);

private:
    enum class Trigger { daily, asked };

    void check(Trigger trigger);
    void replyFinished();
    /// What the finished `reply` of the running check says.
    UpdateCheckResult resultOf(QNetworkReply &reply) const;
    /// Records the check and announces `result` when the user should see it.
    void finish(const UpdateCheckResult &result);
    void scheduleDailyCheck();

    Settings *m_settings = nullptr;
    Options m_options;
    bool m_started = false;
    Trigger m_trigger = Trigger::daily;
    QNetworkAccessManager *m_network = nullptr; // made on the first check
    QNetworkReply *m_reply = nullptr;           // while a check runs
    std::optional<QString> m_failure;           // why the running check was stopped
    QTimer m_timeout;
    QTimer m_daily;
};
