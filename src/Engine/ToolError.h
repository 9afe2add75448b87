#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

/// The one error tools throw for expected failures. `userMessage` is a whole sentence shown as it stands;
/// `detail` keeps the library's or helper program's own text and is never part of what an item shows.
class ToolError : public std::exception {
public:
    explicit ToolError(QString userMessage, std::optional<QString> detail = std::nullopt);

    const QString &userMessage() const { return m_userMessage; }
    const std::optional<QString> &detail() const { return m_detail; }
    const char *what() const noexcept override { return m_what.c_str(); }

    /// The sentence an item or a result view shows for any error: a ToolError's own sentence, otherwise
    /// "Something went wrong with this file.".
    static QString userMessage(const std::exception_ptr &error);

    static QString genericMessage();

private:
    QString m_userMessage;
    std::optional<QString> m_detail;
    std::string m_what;
};
