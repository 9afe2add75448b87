/*
 * Converts chat messages to JSON objects and back, strictly on the way in. Writing puts out every
 * field; reading checks each value's type before using it and gives up on the whole message at the
 * first one that does not fit, so callers get a complete message or nothing. The file-local
 * helpers cover two kinds of value that JSON has no type for, whole numbers and UUIDs.
 */
#include "Tools/Language/ChatMessage.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

/// An integer stored as a JSON number (integral and within int's range), or nothing.
std::optional<int> integer(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // JSON numbers arrive as doubles, so 3.0 passes, 3.5 fails the floor test and 2147483648 fails
    // the range test. The range must be checked before the cast, which is undefined for values int
    // cannot hold.
    if (number != std::floor(number) || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

std::optional<QUuid> uuid(const QJsonValue &value)
{
    // The form is checked first because QUuid::fromString also takes braces and answers bad input
    // with a null UUID instead of a failure.
    static const QRegularExpression form(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!value.isString() || !form.match(value.toString()).hasMatch())
        return std::nullopt;
    return QUuid::fromString(value.toString());
}

} // namespace

QString ChatMessage::toString(Role role)
{
    return role == Role::assistant ? QStringLiteral("assistant") : QStringLiteral("user");
}

// Matching is exact and case-sensitive: "User" gives nothing, which makes fromJson reject the
// message.
std::optional<ChatMessage::Role> ChatMessage::roleFromString(const QString &stored)
{
    if (stored == QLatin1String("user"))
        return Role::user;
    if (stored == QLatin1String("assistant"))
        return Role::assistant;
    return std::nullopt;
}

QJsonObject ChatMessage::toJson() const
{
    QJsonArray pageList;
    for (int page : pages)
        pageList.append(page);
    QJsonArray sourceList;
    for (const SourcePassage &source : sources)
        sourceList.append(QJsonObject{{QStringLiteral("page"), source.page}, {QStringLiteral("text"), source.text}});
    return QJsonObject{{QStringLiteral("id"), id.toString(QUuid::WithoutBraces).toUpper()},
                       {QStringLiteral("role"), toString(role)},
                       {QStringLiteral("text"), text},
                       {QStringLiteral("pages"), pageList},
                       {QStringLiteral("sources"), sourceList}};
}

std::optional<ChatMessage> ChatMessage::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<QUuid> id = uuid(object.value(QStringLiteral("id")));
    const QJsonValue role = object.value(QStringLiteral("role"));
    const QJsonValue text = object.value(QStringLiteral("text"));
    if (!id || !role.isString() || !text.isString())
        return std::nullopt;
    const std::optional<Role> knownRole = roleFromString(role.toString());
    if (!knownRole)
        return std::nullopt;
    ChatMessage message{*id, *knownRole, text.toString(), {}, {}};

    const QJsonValue pages = object.value(QStringLiteral("pages"));
    // A missing key leaves the list empty, but an explicit null is defined and not an array, so it
    // rejects the message.
    if (!pages.isUndefined()) {
        if (!pages.isArray())
            return std::nullopt;
        for (const QJsonValue &entry : pages.toArray()) {
            const std::optional<int> page = integer(entry);
            if (!page)
                return std::nullopt;
            message.pages.append(*page);
        }
    }
    const QJsonValue sources = object.value(QStringLiteral("sources"));
    if (!sources.isUndefined()) {
        if (!sources.isArray())
            return std::nullopt;
        for (const QJsonValue &entry : sources.toArray()) {
            // toObject() on a non-object yields an empty object, so these lookups can run before
            // the isObject() test below.
            const QJsonObject source = entry.toObject();
            const std::optional<int> page = integer(source.value(QStringLiteral("page")));
            const QJsonValue passage = source.value(QStringLiteral("text"));
            if (!entry.isObject() || !page || !passage.isString())
                return std::nullopt;
            message.sources.append({*page, passage.toString()});
        }
    }
    return message;
}
