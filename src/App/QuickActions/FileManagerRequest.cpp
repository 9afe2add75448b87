/*
 * Converts file-manager requests between their forms: file URLs, compact JSON, and the struct of
 * an action identifier and paths. A second part handles the wake-up URL, which holds just a
 * request's identifier and not its files; `wakeUpURL` builds it and `requestID` reads it back.
 * Decoding is all or nothing, and neither the action nor the paths are checked for meaning here.
 */
#include "App/QuickActions/FileManagerRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

FileManagerRequest FileManagerRequest::fromUrls(const QString &actionID, const QList<QUrl> &urls)
{
    FileManagerRequest request{actionID, {}};
    // A URL that is not a local file gives an empty path, which keeps its place in the list.
    for (const QUrl &url : urls)
        request.paths.append(url.toLocalFile());
    return request;
}

std::optional<FileManagerRequest> FileManagerRequest::decode(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue tool = object.value(QStringLiteral("tool"));
    const QJsonValue paths = object.value(QStringLiteral("paths"));
    // A missing key reads as an undefined value, so it fails these checks just as a wrong type
    // does.
    if (!tool.isString() || !paths.isArray())
        return std::nullopt;
    const QJsonArray list = paths.toArray();
    // Exactly `maxPaths` paths are still accepted.
    if (list.size() > maxPaths)
        return std::nullopt;
    FileManagerRequest request{tool.toString(), {}};
    for (const QJsonValue &path : list) {
        // One entry that is not a string rejects the whole request, so a partial list is never
        // returned.
        if (!path.isString())
            return std::nullopt;
        request.paths.append(path.toString());
    }
    return request;
}

QByteArray FileManagerRequest::encode() const
{
    const QJsonObject object{{QStringLiteral("tool"), actionID},
                             {QStringLiteral("paths"), QJsonArray::fromStringList(paths)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QList<QUrl> FileManagerRequest::urls() const
{
    QList<QUrl> urls;
    urls.reserve(paths.size());
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

namespace FileManagerService {

bool isRequestID(const QString &id)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return uuid.match(id).hasMatch();
}

std::optional<QString> requestID(const QUrl &url)
{
    // Scheme and host are compared without regard to case.
    if (url.scheme().toLower() != QLatin1String("pellovane") || url.host().toLower() != QLatin1String("finder"))
        return std::nullopt;
    const QUrlQuery query(url);
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name != QLatin1String("request"))
            continue;
        // Only the first item of that name counts, also when it carries no identifier.
        if (isRequestID(value))
            return value;
        return std::nullopt;
    }
    return std::nullopt;
}

// `id` is not checked here; `requestID` gives it back only when it has the UUID form.
QUrl wakeUpURL(const QString &id)
{
    QUrl url;
    url.setScheme(QStringLiteral("pellovane"));
    url.setHost(QStringLiteral("finder"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("request"), id);
    url.setQuery(query);
    return url;
}

} // namespace FileManagerService
