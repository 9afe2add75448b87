#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

/// One passage an answer drew on: its page (counted from 1) and its text.
struct SourcePassage {
    int page = 1;
    QString text;

    friend bool operator==(const SourcePassage &, const SourcePassage &) = default;
};

/// One message of a conversation about a PDF: the user's question, or an answer (with the pages it cites,
/// distinct and ascending, and the passages it was given, best first) or an error shown as an answer. Equal
/// when all five fields are equal.
struct ChatMessage {
    enum class Role { user, assistant };

    QUuid id;
    Role role = Role::user;
    QString text;
    QList<int> pages;
    QList<SourcePassage> sources;

    friend bool operator==(const ChatMessage &, const ChatMessage &) = default;

    /// "user" or "assistant".
    static QString toString(Role role);
    static std::optional<Role> roleFromString(const QString &stored);

    /// The stored form: all five keys "id" (upper-case 8-4-4-4-12 hexadecimal), "role", "text", "pages" and
    /// "sources" (objects of "page" and "text").
    QJsonObject toJson() const;
    /// The message in a stored object, keys in any order and unknown keys ignored; "pages" and "sources" may be
    /// missing. Nothing when a required key is missing or has the wrong type, or the id or role is not valid.
    static std::optional<ChatMessage> fromJson(const QJsonValue &value);
};
