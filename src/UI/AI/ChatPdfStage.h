#pragma once

#include "App/Intelligence/IntelligenceGate.h"
#include "Model/Tool.h"
#include "Tools/Language/ChatHighlights.h"

#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <QUuid>
#include <QWidget>

#include <optional>

class AppModel;
class LanguageModelGateBackend;
class ChatPagePanel;
class ChatPdfModel;
class QAbstractButton;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class StageContext;
struct ToolStageInputs;

namespace pv {
class Label;
class SwapHost;
} // namespace pv

/// The chat with a PDF: without a usable language model, why; without files, the drop prompt; otherwise the
/// first file's page beside the conversation. The conversation shows the questions and answers (citations
/// link to their pages), two suggestion chips and the question field (Return sends, Shift+Return breaks the
/// line, Stop while an answer is made). The page follows the latest answer that cites pages, showing its
/// lowest page with that answer's passages marked; a citation shows its page. The first file is loaded when
/// the stage shows, when it changes, and when the chat was reset with files still listed. GUI thread.
class ChatPdfStage final : public QWidget {
    Q_OBJECT

public:
    static const QStringList &suggestions();
    /// The page panel's width for a chat view `width` wide: W − 516, within 240…400.
    static int panelWidth(int width) { return std::clamp(width - 516, 240, 400); }

    /// `gateAnswers` (may be null) tells when the gate's answer changes.
    ChatPdfStage(const ToolStageInputs &inputs, AppModel &app, const IntelligenceGate &intelligence,
                 LanguageModelGateBackend *gateAnswers = nullptr, QWidget *parent = nullptr);
    ~ChatPdfStage() override;

    int shownPage() const { return m_shownPage; }
    const std::optional<QUuid> &focusedAnswerID() const { return m_focusedAnswerID; }
    /// The passages marked on the shown page.
    QList<ChatHighlights::Highlight> highlights() const;
    /// Shows `page` with the passages of the answer `answerID` (a citation's click).
    void openPage(const QUuid &answerID, int page);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class ChatView;

    void refresh();
    void loadFirst();
    void followLatestAnswer();
    void refreshPanel();
    void refreshColumn();
    void refreshConversation();
    void refreshControls();
    void ask();
    void scrollToEnd();
    QWidget *buildChatView(QWidget *parent);
    QWidget *buildConversation(QWidget *parent);
    int pageCount() const;

    Tool m_tool;
    StageContext &m_context;
    AppModel &m_app;
    ChatPdfModel &m_chat;
    const IntelligenceGate &m_intelligence;
    int m_shownPage = 1;
    std::optional<QUuid> m_focusedAnswerID;
    qsizetype m_messageCount = -1;
    QUrl m_loadedFirst;

    pv::SwapHost *m_host;
    QPointer<pv::SwapHost> m_panelHost;
    QPointer<ChatPagePanel> m_panel;
    QPointer<pv::SwapHost> m_columnHost;
    QPointer<QScrollArea> m_scroll;
    QPointer<QVBoxLayout> m_messages;
    QPointer<QWidget> m_starter;
    QPointer<QWidget> m_thinking;
    QList<QPointer<QAbstractButton>> m_chips;
    QPointer<QPlainTextEdit> m_field;
    QPointer<QAbstractButton> m_send;
    QPointer<QAbstractButton> m_stop;
    QList<QUuid> m_shownMessages;
};
