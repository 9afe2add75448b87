/*
 * Persists one conversation per PDF as a compact JSON array in a file whose name is derived from
 * the PDF's path. Loading, saving and removing all reach the disk through the same path-to-file
 * mapping, and the messages convert themselves to and from JSON. No state is held besides the
 * folder, so each call works from what is on disk at that moment, and problems end in a log line
 * instead of an error for the caller.
 */
#include "Tools/Language/ChatHistory.h"

#include "Platform/Language/LanguageLogging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

ChatHistory::ChatHistory(QString directory) : m_directory(std::move(directory)) {}

QString ChatHistory::defaultDirectory()
{
    // GenericDataLocation carries no application name, so the subfolder is spelled out here.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Pellovane/ChatPDF"));
}

QString ChatHistory::key(const QString &pdfPath)
{
    // The path is hashed as spelled, without normalising it: "/a/b.pdf" and "/a/./b.pdf" get
    // different histories.
    return QString::fromLatin1(QCryptographicHash::hash(pdfPath.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString ChatHistory::file(const QString &pdfPath) const
{
    return QDir(m_directory).filePath(key(pdfPath) + QStringLiteral(".json"));
}

QList<ChatMessage> ChatHistory::load(const QString &pdfPath) const
{
    QFile source(file(pdfPath));
    // A PDF with no history yet is an ordinary case, so it returns before anything is logged.
    if (!source.exists())
        return {};
    if (!source.open(QIODevice::ReadOnly)) {
        qCWarning(lcLanguage).noquote() << "Cannot read the chat history" << source.fileName() << source.errorString();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(source.readAll(), &error);
    // A parse failure leaves a null document, which is not an array either, so this one test
    // covers broken JSON and a valid object; the error code only picks the wording.
    if (!document.isArray()) {
        qCWarning(lcLanguage).noquote() << "The chat history" << source.fileName() << "is not a list of messages:"
                                        << (error.error == QJsonParseError::NoError ? QStringLiteral("another JSON value")
                                                                                    : error.errorString());
        return {};
    }
    QList<ChatMessage> messages;
    for (const QJsonValue &entry : document.array()) {
        const std::optional<ChatMessage> message = ChatMessage::fromJson(entry);
        if (!message) {
            qCWarning(lcLanguage).noquote() << "The chat history" << source.fileName() << "holds an unreadable message"
                                            << "at position" << messages.size();
            return {};
        }
        messages.append(*message);
    }
    return messages;
}

void ChatHistory::save(const QList<ChatMessage> &messages, const QString &pdfPath) const
{
    if (messages.isEmpty()) {
        remove(pdfPath);
        return;
    }
    // The histories quote the documents, so only their owner may list or read them.
    constexpr QFileDevice::Permissions ownerOnlyFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Permissions are set on every save, so a folder that already existed is narrowed too.
    if (!QDir().mkpath(m_directory) || !QFile::setPermissions(m_directory, ownerOnlyFolder)) {
        qCWarning(lcLanguage).noquote() << "Cannot create the chat history folder" << m_directory;
        return;
    }
    QJsonArray list;
    for (const ChatMessage &message : messages)
        list.append(message.toJson());
    const QByteArray bytes = QJsonDocument(list).toJson(QJsonDocument::Compact);

    // Written beside the old file and renamed over it only when complete.
    QSaveFile target(file(pdfPath));
    // The chain stops at the first failure, so commit() runs only after a full write, and an
    // uncommitted QSaveFile discards its temporary file on destruction. Permissions are narrowed
    // before any text is written.
    if (!target.open(QIODevice::WriteOnly) || !target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || target.write(bytes) != bytes.size() || !target.commit())
        qCWarning(lcLanguage).noquote() << "Cannot save the chat history" << target.fileName() << target.errorString();
}

void ChatHistory::remove(const QString &pdfPath) const
{
    QFile target(file(pdfPath));
    if (target.exists() && !target.remove())
        qCWarning(lcLanguage).noquote() << "Cannot remove the chat history" << target.fileName() << target.errorString();
}
