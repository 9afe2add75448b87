#pragma once

#include "Tools/Language/ChatMessage.h"

#include <QList>
#include <QString>

/// The saved conversation of each PDF: one JSON file per PDF path, named after the SHA-256 of the path, in
/// one folder. A history belongs to a path: a moved PDF starts afresh, a new PDF at the same path inherits it.
/// Synchronous file work; any thread, but calls for the same PDF must not overlap. No call reports a failure:
/// an unreadable or malformed file reads as an empty conversation, and a failed save or delete is logged and
/// leaves any earlier file as it was.
class ChatHistory {
public:
    /// Keeps histories in `directory` (created on the first save).
    explicit ChatHistory(QString directory = defaultDirectory());

    /// "Pellovane/ChatPDF" in the user's data folder (~/.local/share/Pellovane/ChatPDF).
    static QString defaultDirectory();
    const QString &directory() const { return m_directory; }

    /// The SHA-256 of the UTF-8 bytes of `pdfPath`, as 64 lower-case hexadecimal digits.
    static QString key(const QString &pdfPath);
    /// The history file of the PDF at `pdfPath`: its key and ".json" inside `directory()`.
    QString file(const QString &pdfPath) const;

    /// The saved messages in conversation order; empty when there is no file or any message in it is
    /// unreadable (one bad message discards the whole history).
    QList<ChatMessage> load(const QString &pdfPath) const;

    /// Writes the whole conversation, replacing the earlier file atomically, so a crash or a full disk in the
    /// middle leaves the previous conversation intact. An empty conversation removes the file.
    void save(const QList<ChatMessage> &messages, const QString &pdfPath) const;

    /// Removes the PDF's history file, if any.
    void remove(const QString &pdfPath) const;

private:
    QString m_directory;
};
