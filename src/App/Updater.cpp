/*
 * Runs one update check at a time as an asynchronous request and keeps a daily timer going between
 * checks. A check ends in `finish`, either directly when the request is refused or through
 * `replyFinished`, and `finish` stores the time, decides whether to announce and arms the next
 * wait. A non-null `m_reply` marks a running check, and `m_failure` carries the reason for
 * stopping it from the guards to `resultOf`.
 */
#include "App/Updater.h"

#include "App/AppVersion.h"
#include "App/Settings.h"
#include "Engine/NetworkPolicy.h"
#include "Engine/ToolError.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcUpdates, "pellovane.updates")

} // namespace

QUrl Updater::feedAddress()
{
    return QUrl(QStringLiteral("https://pellovane.app/updates/linux.json"));
}

// Without settings `start` returns early, so `m_started` stays false and `check` refuses to run.
Updater::Updater(QObject *parent) : QObject(parent) {}

Updater::Updater(Settings &settings, Options options, QObject *parent)
    : QObject(parent), m_settings(&settings), m_options(std::move(options))
{
    if (m_options.runningVersion.isEmpty())
        m_options.runningVersion = appVersion();
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        if (!m_reply)
            return;
        // The reason is stored before the abort because aborting emits `finished`, and the handler
        // reads `m_failure` to word the result.
        m_failure = QStringLiteral("no answer within %1 ms").arg(m_options.timeoutMs);
        m_reply->abort();
    });
    m_daily.setSingleShot(true);
    m_daily.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_daily, &QTimer::timeout, this, [this] { check(Trigger::daily); });
}

Updater::~Updater()
{
    // The reply belongs to the network access; stop it before its signals could reach a half-gone updater.
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
    }
}

void Updater::start()
{
    if (m_started || !m_settings)
        return;
    // Set before scheduling, because both `scheduleDailyCheck` and `check` do nothing until it is
    // true.
    m_started = true;
    Q_EMIT canCheckForUpdatesChanged();
    scheduleDailyCheck();
}

void Updater::checkForUpdates()
{
    check(Trigger::asked);
}

void Updater::check(Trigger trigger)
{
    if (!canCheckForUpdates())
        return;
    // The pending daily wait is dropped here; `finish` arms a new one whichever way this check
    // ends.
    m_daily.stop();
    m_trigger = trigger;
    // A reason left over from an earlier check would make `resultOf` report this one as failed.
    m_failure.reset();

    QNetworkRequest request;
    try {
        request = NetworkPolicy::checkedRequest(m_options.feed, m_options.hosts);
    } catch (const ToolError &refused) {
        // No reply exists yet, so the check is closed here without passing through
        // `replyFinished`.
        finish(UpdateCheckResult::failure(refused.detail()));
        return;
    }
    if (m_options.tls)
        request.setSslConfiguration(*m_options.tls);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Pellovane/") + m_options.runningVersion);
    // Asks for a network answer, since a cached feed could still name an older version.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (!m_network)
        m_network = new QNetworkAccessManager(this);

    m_reply = m_network->get(request);
    QNetworkReply *reply = m_reply;
    NetworkPolicy::guardRedirects(reply, m_options.hosts, [this, reply](const ToolError &refused) {
        // The captured reply is compared with the current one so that a late signal from an
        // earlier check cannot mark this one as failed.
        if (m_reply == reply)
            m_failure = refused.detail();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        // An unknown length arrives as -1 and passes the second test, so the bytes received so far
        // set the limit then; a declared length over the limit stops the download early.
        if (m_reply != reply || (received <= m_options.maxBytes && total <= m_options.maxBytes))
            return;
        m_failure = QStringLiteral("the feed is larger than %1 bytes").arg(m_options.maxBytes);
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, &Updater::replyFinished);
    m_timeout.start(m_options.timeoutMs);
    Q_EMIT canCheckForUpdatesChanged();
}

void Updater::replyFinished()
{
    // Cleared first so that a repeated `finished` finds nothing to do, and so that
    // `scheduleDailyCheck`, which returns while a reply is set, can arm the timer.
    QNetworkReply *reply = std::exchange(m_reply, nullptr);
    if (!reply)
        return;
    // Deletion waits for the event loop, so `resultOf` can still read the reply below.
    reply->deleteLater();
    m_timeout.stop();
    const UpdateCheckResult result = resultOf(*reply);
    Q_EMIT canCheckForUpdatesChanged();
    finish(result);
}

UpdateCheckResult Updater::resultOf(QNetworkReply &reply) const
{
    // Checked before the reply's own error, which after an abort would only say that the operation
    // was cancelled.
    if (m_failure)
        return UpdateCheckResult::failure(*m_failure);
    if (reply.error() != QNetworkReply::NoError)
        return UpdateCheckResult::failure(reply.errorString());
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        return UpdateCheckResult::failure(QStringLiteral("HTTP status %1").arg(status));
    // Reading one byte past the limit tells a full body from an oversized one: with the default
    // limit 65536 bytes pass and 65537 fail.
    const QByteArray body = reply.read(m_options.maxBytes + 1);
    if (body.size() > m_options.maxBytes)
        return UpdateCheckResult::failure(QStringLiteral("the feed is larger than %1 bytes").arg(m_options.maxBytes));
    return UpdateFeed::read(body, m_options.runningVersion);
}

void Updater::finish(const UpdateCheckResult &result)
{
    // Failures are recorded too, so a failed check is not retried daily until the interval has
    // passed. This must come before `scheduleDailyCheck`, which would otherwise see the old time
    // and check again at once.
    m_settings->setValue(lastCheckKey(), m_options.now().toUTC().toString(Qt::ISODate));
    bool announce = m_trigger == Trigger::asked;
    if (result.outcome == UpdateCheckResult::Outcome::failed) {
        qCWarning(lcUpdates).noquote() << "The update check of" << m_options.feed.toString() << "failed:" << result.detail;
    } else if (result.outcome == UpdateCheckResult::Outcome::available) {
        // A version is offered once by the daily checks; asking always shows it.
        if (m_settings->value(offeredVersionKey()).toString() != result.version)
            announce = true;
        // Stored after an asked-for check as well, so a later daily check stays silent about the
        // same version.
        m_settings->setValue(offeredVersionKey(), result.version);
    }
    if (announce)
        Q_EMIT announced(result);
    scheduleDailyCheck();
}

void Updater::scheduleDailyCheck()
{
    if (!m_started || m_reply)
        return;
    // A missing or unreadable time is invalid and counts as a full interval old, which leads to a
    // check at once.
    const QDateTime last = QDateTime::fromString(m_settings->value(lastCheckKey()).toString(), Qt::ISODate);
    const QDateTime now = m_options.now();
    // A last check in the future means the clock was turned back: check now rather than wait for it.
    const qint64 age = last.isValid() ? last.secsTo(now) : checkIntervalSeconds;
    if (age < 0 || age >= checkIntervalSeconds) {
        check(Trigger::daily);
        return;
    }
    // A last check 6 hours ago has age 21600, leaving 64800 seconds or 64,800,000 ms; a full day
    // is 86,400,000 ms, which still fits an `int`.
    m_daily.start(int(std::min<qint64>(checkIntervalSeconds - age, checkIntervalSeconds) * 1000));
}
