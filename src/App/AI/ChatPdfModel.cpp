/*
 * Prepares a PDF with two background runs, one reading the saved conversation and one building the
 * index, and turns ready when both have ended and the index exists. ask() then retrieves passages
 * and queries the language model in a third run, whose reply is appended and saved. State changes
 * go through setters that signal only on a real change; those for draft, status and thinking also
 * refresh canSend. Late results are kept out by invalidating runs, and the index and answer
 * callbacks compare the PDF's address as well.
 */
#include "App/AI/ChatPdfModel.h"

#include "App/AI/AiLogging.h"
#include "App/ToolModels/ChangeTracking.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/Language/ChatPdfAnswerer.h"
#include "Tools/Language/IntelligenceAvailability.h"
#include "Tools/Language/PdfIndex.h"

#include <QUuid>

namespace {

// Pages and sources start empty; ask() fills them in for a successful answer.
ChatMessage message(ChatMessage::Role role, const QString &text)
{
    return {QUuid::createUuid(), role, text, {}, {}};
}

} // namespace

ChatPdfModel::ChatPdfModel(const ToolServices &services, QObject *parent)
    : ChatPdfModel(services.language, ChatHistory(), parent)
{
}

ChatPdfModel::ChatPdfModel(LanguageServices language, ChatHistory history, QObject *parent)
    : QObject(parent), m_language(language), m_history(std::move(history)),
      m_historyRead(BackgroundWork::appFiles()),
      m_indexing(*language.pool, this), m_answering(*language.pool, this)
{
}

ChatPdfModel::~ChatPdfModel() = default;

void ChatPdfModel::setDraft(const QString &draft)
{
    if (storeIfChanged(m_draft, draft))
        Q_EMIT draftChanged();
    refreshCanSend();
}

bool ChatPdfModel::canSend() const
{
    return m_status.kind() == Status::Kind::ready && !m_thinking && !m_draft.trimmed().isEmpty();
}

void ChatPdfModel::load(const FileItem &file)
{
    if (file.kind != FileKind::pdf)
        return;
    // The same PDF without an index, still being built or failed, goes on and is prepared again
    // from the start.
    if (m_pdfURL == file.url && m_index)
        return;
    // Done before any state changes, so that an index or answer for the previous PDF cannot land
    // in the new conversation.
    m_indexing.invalidate();
    m_answering.invalidate();
    m_index.reset(); // the index always belongs to `pdfURL`, so a failed one is retried by loading again
    m_historyShown = false;
    setThinking(false);
    setPdfURL(file.url);
    setMessages({});
    // Has to be set before the runs report back, since refreshReady() moves to ready only from
    // indexing.
    setStatus(Status::indexing());

    const QUrl url = file.url;
    // No question is taken before the saved conversation is shown, so none is saved over it.
    m_historyRead.run<QList<ChatMessage>>(
        [history = m_history, path = url.toLocalFile()](const CancelToken &token) {
            token.throwIfCancelled();
            return history.load(path);
        },
        [this](QList<ChatMessage> saved) {
            m_historyShown = true;
            setMessages(std::move(saved));
            refreshReady();
        },
        [this, url](std::exception_ptr error) {
            qCWarning(lcAiTools).noquote() << "Could not read the conversation about" << url.toLocalFile() << "—"
                                           << Error::describe(error);
            m_historyShown = true; // it starts afresh
            refreshReady();
        });
    m_indexing.run<std::shared_ptr<const PdfIndex>>(
        [path = url.toLocalFile()](const CancelToken &) { return std::make_shared<const PdfIndex>(path); },
        [this, url](std::shared_ptr<const PdfIndex> index) {
            if (m_pdfURL != url)
                return;
            m_index = std::move(index);
            refreshReady();
        },
        [this, url](std::exception_ptr error) {
            if (m_pdfURL != url)
                return;
            qCInfo(lcAiTools).noquote() << "Could not index" << url.toLocalFile() << "—" << Error::describe(error);
            setStatus(Status::failed(ToolError::userMessage(error)));
        });
}

void ChatPdfModel::ask()
{
    const QString question = m_draft.trimmed();
    // canSend() covers the status, the draft and a running answer; the other two checks guard the
    // values the run below captures.
    if (!canSend() || !m_index || m_pdfURL.isEmpty())
        return;
    // The question was copied above, so the field can be emptied before the message is shown.
    setDraft(QString());
    const QUrl pdf = m_pdfURL;
    append(message(ChatMessage::Role::user, question), pdf);
    setThinking(true);

    LanguageModel *model = m_language.model;
    // The work captures the model pointer and a share of the index, not this object. The index
    // therefore stays alive for the run even if load() or reset() lets go of m_index meanwhile.
    m_answering.run<ChatMessage>(
        [model, index = m_index, question](const CancelToken &cancel) {
            // Checked for each question, in the background; the error thrown reaches the failure
            // callback below, which shows its sentence in the chat.
            if (const auto unavailable = IntelligenceAvailability::unavailable(*model))
                throw ToolError(unavailable->message, unavailable->detail);
            const QList<RetrievedChunk> chunks = index->retrieve(question, kSourcePassages);
            const ChatPdfAnswerer::Answer answer =
                ChatPdfAnswerer::answer(*model, question, chunks, index->pageCount(), cancel);
            ChatMessage reply = message(ChatMessage::Role::assistant, answer.text);
            reply.pages = answer.pages;
            // The passages the model was given: fewer or shorter than those retrieved when its context is small.
            for (const RetrievedChunk &chunk : answer.excerpts)
                reply.sources.append({chunk.page, chunk.text});
            return reply;
        },
        // The run is current only while this question is being answered; the PDF is checked as well.
        [this, pdf](ChatMessage reply) {
            if (m_pdfURL != pdf)
                return;
            append(reply, pdf);
            setThinking(false);
        },
        [this, pdf](std::exception_ptr error) {
            if (m_pdfURL != pdf)
                return;
            qCInfo(lcAiTools).noquote() << "No answer:" << Error::describe(error);
            // A failure is appended as an assistant message, so it is saved with the conversation
            // like an answer.
            append(message(ChatMessage::Role::assistant, ToolError::userMessage(error)), pdf);
            setThinking(false);
        });
}

// The question stays in the conversation, because ask() appended and saved it before the run
// began.
void ChatPdfModel::cancelAnswer()
{
    m_answering.invalidate();
    setThinking(false);
}

void ChatPdfModel::reset()
{
    // A read still under way must not fill in messages after the conversation has been cleared.
    m_historyRead.invalidate();
    m_historyShown = false;
    m_indexing.invalidate();
    m_answering.invalidate();
    m_index.reset();
    setPdfURL(QUrl());
    setMessages({});
    setDraft(QString());
    setThinking(false);
    setStatus(Status::empty());
    // Comes last, so that listeners find the model already empty.
    Q_EMIT wasReset();
}

void ChatPdfModel::setStatus(const Status &status)
{
    if (storeIfChanged(m_status, status))
        Q_EMIT statusChanged();
    refreshCanSend();
}

void ChatPdfModel::setThinking(bool thinking)
{
    if (storeIfChanged(m_thinking, thinking))
        Q_EMIT thinkingChanged();
    refreshCanSend();
}

void ChatPdfModel::setPdfURL(const QUrl &url)
{
    if (storeIfChanged(m_pdfURL, url))
        Q_EMIT pdfURLChanged();
}

void ChatPdfModel::setMessages(QList<ChatMessage> messages)
{
    if (storeIfChanged(m_messages, std::move(messages)))
        Q_EMIT messagesChanged();
}

// Each save carries the whole conversation, not just the new message: after a first question and
// its answer, the second save holds both. The path comes from the PDF the message was written for.
void ChatPdfModel::append(const ChatMessage &message, const QUrl &pdf)
{
    QList<ChatMessage> messages = m_messages;
    messages.append(message);
    setMessages(messages);
    // The queue outlives the model: a save still waiting as the model goes is written all the same.
    BackgroundWork::appFiles().post([history = m_history, messages = m_messages, path = pdf.toLocalFile()] {
        history.save(messages, path);
    });
}

void ChatPdfModel::refreshReady()
{
    // Called from both runs, whichever ends last makes the change. Requiring indexing keeps a
    // conversation that arrives after a failed index from turning that failure into ready.
    if (m_index && m_historyShown && m_status.kind() == Status::Kind::indexing)
        setStatus(Status::ready());
}

// canSend() works out the present value and m_canSend holds the last one announced; comparing them
// gives one signal per real change, however many setters call this.
void ChatPdfModel::refreshCanSend()
{
    if (storeIfChanged(m_canSend, canSend()))
        Q_EMIT canSendChanged();
}
