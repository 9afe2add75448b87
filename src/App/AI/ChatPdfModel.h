#pragma once

#include "App/Background/BackgroundWork.h"
#include "App/Records/ToolServices.h"
#include "Model/FileItem.h"
#include "Tools/Language/ChatHistory.h"
#include "Tools/Language/ChatMessage.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class PdfIndex;

/// The chat-with-a-PDF tool: one conversation about one PDF. Loading a PDF reads its saved conversation in
/// the I/O lane and builds its search index in the language lane; it is ready for questions once both are
/// there. Each question is answered by the language model from the five passages that match it best, and
/// every message is saved to the PDF's history at once, in the I/O lane: the history files are read and
/// written one at a time in the order asked, so a read sees every earlier save and the last save wins.
/// Destroying the model does not wait for the saves it asked for, which are written all the same.
///
/// An answer belongs to the question and the PDF it was asked about: it is kept only while that question is
/// still the one being answered and that PDF still loaded, so `cancelAnswer`, `reset` or loading another PDF
/// drop it (it is saved nowhere). GUI thread; the language services (not owned) must outlive the model.
class ChatPdfModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<ChatMessage> messages READ messages NOTIFY messagesChanged)
    Q_PROPERTY(bool thinking READ thinking NOTIFY thinkingChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(QUrl pdfURL READ pdfURL NOTIFY pdfURLChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)

public:
    /// Where the PDF's preparation stands: no PDF, its index being built, ready for questions, or failed with
    /// the sentence shown. Equal when the case and the message are equal.
    class Status {
    public:
        enum class Kind { empty, indexing, ready, failed };
        static Status empty() { return Status(Kind::empty, {}); }
        static Status indexing() { return Status(Kind::indexing, {}); }
        static Status ready() { return Status(Kind::ready, {}); }
        static Status failed(QString message) { return Status(Kind::failed, std::move(message)); }
        Status() = default;
        Kind kind() const { return m_kind; }
        /// The sentence of a failed status; empty otherwise.
        const QString &message() const { return m_message; }
        bool operator==(const Status &) const = default;

    private:
        Status(Kind kind, QString message) : m_kind(kind), m_message(std::move(message)) {}
        Kind m_kind = Kind::empty;
        QString m_message;
    };

    /// How many passages an answer is given, best first.
    static constexpr int kSourcePassages = 5;

    ChatPdfModel(const ToolServices &services, QObject *parent);
    /// Histories are kept by `history`.
    ChatPdfModel(LanguageServices language, ChatHistory history, QObject *parent = nullptr);
    ~ChatPdfModel() override;

    const Status &status() const { return m_status; }
    const QList<ChatMessage> &messages() const { return m_messages; }
    bool thinking() const { return m_thinking; }
    const QString &draft() const { return m_draft; }
    void setDraft(const QString &draft);
    /// The PDF the conversation belongs to; empty when none.
    const QUrl &pdfURL() const { return m_pdfURL; }
    /// Ready, not answering, and the trimmed draft is not empty.
    bool canSend() const;

    /// Opens the conversation about `file`: ignored for a file that is not a PDF, and for the PDF already
    /// loaded with its index built; otherwise its saved conversation is read (shown when it arrives) and its
    /// index built afresh.
    void load(const FileItem &file);
    /// Sends the trimmed draft as a question, when `canSend`.
    void ask();
    /// Stops the answer being produced; nothing is added for it.
    void cancelAnswer();
    /// Forgets the PDF and the conversation (its saved history stays); announced by `wasReset`.
    void reset();

Q_SIGNALS:
    void statusChanged();
    void messagesChanged();
    void thinkingChanged();
    void draftChanged();
    void pdfURLChanged();
    void canSendChanged();
    void wasReset();

private:
    void setStatus(const Status &status);
    void setThinking(bool thinking);
    void setPdfURL(const QUrl &url);
    void setMessages(QList<ChatMessage> messages);
    void append(const ChatMessage &message, const QUrl &pdf);
    /// Ready once the PDF's index is built and its saved conversation shown.
    void refreshReady();
    void refreshCanSend();

    LanguageServices m_language;
    ChatHistory m_history;
    BackgroundWork m_historyRead; // in the application's own files' queue, which saves go to as well
    BackgroundWork m_indexing;
    BackgroundWork m_answering;
    Status m_status;
    QList<ChatMessage> m_messages;
    bool m_thinking = false;
    QString m_draft;
    QUrl m_pdfURL;
    std::shared_ptr<const PdfIndex> m_index;
    bool m_historyShown = false;
    bool m_canSend = false;
};
