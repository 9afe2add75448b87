/*
 * Judges a downloaded feed against the running version and words the outcome for the user. Parsing
 * goes from JSON to object to version number, and the first step that fails ends it with a detail
 * for the log. Only a strictly newer version carries notes and a page.
 */
#include "App/UpdateFeed.h"

#include "Engine/NetworkPolicy.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QVersionNumber>

#include <optional>

namespace {

/// The version `text` names when the whole of it is a version number.
std::optional<QVersionNumber> wholeVersion(const QString &text)
{
    // `fromString` stops at the first character it cannot use and reports where: "1.2-beta" stops
    // at 3 of 8 characters, so it is rejected.
    qsizetype suffix = 0;
    const QVersionNumber version = QVersionNumber::fromString(text, &suffix);
    if (version.isNull() || suffix != text.size())
        return std::nullopt;
    return version;
}

} // namespace

QString UpdateCheckResult::headline() const
{
    switch (outcome) {
    case Outcome::available:
        return QStringLiteral("Pellovane %1 is available").arg(version);
    case Outcome::upToDate:
        return QStringLiteral("Pellovane %1 is up to date.").arg(version);
    case Outcome::failed:
        break;
    }
    return QStringLiteral("Pellovane couldn't check for updates.");
}

UpdateCheckResult UpdateCheckResult::failure(QString detail)
{
    // A new result already has the failed outcome, so only the reason needs filling in.
    UpdateCheckResult result;
    result.detail = std::move(detail);
    return result;
}

namespace UpdateFeed {

QUrl downloadPage()
{
    return QUrl(QStringLiteral("https://pellovane.app/download"));
}

UpdateCheckResult read(const QByteArray &body, const QString &running)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return UpdateCheckResult::failure(QStringLiteral("the feed is not JSON: ") + error.errorString());
    if (!document.isObject())
        return UpdateCheckResult::failure(QStringLiteral("the feed is not a JSON object"));
    const QJsonObject feed = document.object();
    // A version given as a JSON number instead of a string reads as empty text and fails the check
    // below.
    const QString versionText = feed.value(QLatin1String("version")).toString().trimmed();
    const std::optional<QVersionNumber> offered = wholeVersion(versionText);
    if (!offered)
        return UpdateCheckResult::failure(QStringLiteral("the feed names no version (\"%1\")").arg(versionText.left(40)));

    // Segments compare as numbers, not text: 0.10.0 is newer than 0.9.3.
    const QVersionNumber current = wholeVersion(running).value_or(QVersionNumber(0));
    UpdateCheckResult result;
    if (QVersionNumber::compare(*offered, current) <= 0) {
        result.outcome = UpdateCheckResult::Outcome::upToDate;
        result.version = running;
        return result;
    }
    result.outcome = UpdateCheckResult::Outcome::available;
    // This is the normalised form, so "0.02" becomes "0.2"; the updater compares this text with
    // the version it last offered.
    result.version = offered->toString();
    result.notes = feed.value(QLatin1String("notes")).toString();
    const QUrl page(feed.value(QLatin1String("page")).toString(), QUrl::StrictMode);
    // A feed without a page gives an empty, invalid URL and so also ends at the fixed page.
    result.page = page.isValid() && NetworkPolicy::isAllowed(page) ? page : downloadPage();
    return result;
}

} // namespace UpdateFeed
