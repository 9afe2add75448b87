/*
 * Shows a chat about the first listed PDF, with its page on one side and the conversation on the
 * other. The chat model owns the messages, the draft and the status; its signals lead to refresh
 * methods that bring the widgets in line with it. `refresh` picks the outer view, then
 * `refreshPanel` and `refreshColumn` fill the two halves, and the column goes on to the messages
 * and controls. The shown page and the focused answer are kept here, and together they decide
 * which passages are marked. Views are built on demand, so the refresh methods return early while
 * their widgets do not exist.
 */
#include "UI/AI/ChatPdfStage.h"

#include "Model/ToolIds.h"
#include "UI/AI/ChatAnswerText.h"
#include "UI/AI/DocumentAIParts.h"
#include "UI/AI/MessageBubble.h"
#include "UI/Components/ToolEmptyState.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/ChatPagePanel.h"
#include "UI/Stage/IntelligenceUnavailableView.h"
#include "UI/Stage/StageContext.h"

#include "App/AI/ChatPdfModel.h"
#include "App/AppModel.h"
#include "App/Intelligence/LanguageModelGateBackend.h"
#include "DesignSystem/Kit/GlassFrame.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/UpdateGate.h"
#include "DesignSystem/Typography.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

/// The status message of the column: an optional spinner, a title and a detail, centred.
QWidget *statusCenter(bool withSpinner, const QString &title, const QString &detail, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    // Equal stretches above and below the content keep it in the vertical middle.
    column->addStretch(1);
    if (withSpinner)
        column->addWidget(DocumentAIParts::spinner(box, 120), 0, Qt::AlignHCenter);
    auto *heading = new pv::Label(title, pv::TypeToken::title2, box);
    heading->setObjectName(QStringLiteral("chatPdf.statusTitle"));
    column->addWidget(heading, 0, Qt::AlignHCenter);
    auto *text = new pv::Label(detail, pv::TypeToken::caption, box);
    text->setObjectName(QStringLiteral("chatPdf.statusDetail"));
    text->setMaxLines(0);
    text->setAlignment(Qt::AlignHCenter);
    text->setMaximumWidth(420);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

// Passages in the form the highlighter takes, text and page only, in the same order.
QList<DocChunk> chunks(const QList<SourcePassage> &sources)
{
    QList<DocChunk> result;
    for (const SourcePassage &source : sources)
        result.append({source.text, source.page});
    return result;
}

} // namespace

/// The page panel beside the chat column; the panel's width follows the view's.
class ChatPdfStage::ChatView final : public QWidget {
public:
    // The column has the only stretch factor, so it takes the width the panel leaves.
    ChatView(QWidget *panel, QWidget *column, QWidget *parent) : QWidget(parent), m_panel(panel)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(24, 0, 24, 24);
        row->setSpacing(16);
        row->addWidget(panel);
        row->addWidget(column, 1);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The 48 is the row's left and right margins, 24 each. A view 900 wide leaves 852, so the
        // panel gets 852 - 516 = 336; at 1000 the result of 436 is held to 400.
        m_panel->setFixedWidth(ChatPdfStage::panelWidth(width() - 48));
    }

private:
    QWidget *m_panel;
};

// Each text is both the chip's label and the question it asks.
const QStringList &ChatPdfStage::suggestions()
{
    static const QStringList texts{QStringLiteral("What are the key dates?"), QStringLiteral("Summarize the main points")};
    return texts;
}

// The app must yield a chat model for this tool, since the pointer is dereferenced in the
// initializer list and the stage keeps a reference. The context, app and gate are held by
// reference too and must outlive the stage.
ChatPdfStage::ChatPdfStage(const ToolStageInputs &inputs, AppModel &app, const IntelligenceGate &intelligence,
                           LanguageModelGateBackend *gateAnswers, QWidget *parent)
    : QWidget(parent), m_tool(inputs.tool), m_context(inputs.context), m_app(app), m_chat(*app.toolModel<ChatPdfModel>(ToolIds::aiChatPdf)),
      m_intelligence(intelligence), m_host(new pv::SwapHost(this))
{
    setObjectName(QStringLiteral("chatPdfStage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);

    // A new list reaches the stage once per turn of the event loop; a reset of the chat with the same first
    // file still listed loads it again.
    auto *reload = new pv::UpdateGate(
        [this] {
            // Loading comes first so that the refresh draws the state the model has after it.
            loadFirst();
            refresh();
        },
        this);
    connect(&m_context, &StageContext::filesChanged, reload, &pv::UpdateGate::request);
    connect(&m_chat, &ChatPdfModel::wasReset, reload, &pv::UpdateGate::request);
    connect(&m_context, &StageContext::dragChanged, this, &ChatPdfStage::refresh);
    if (gateAnswers)
        connect(gateAnswers, &LanguageModelGateBackend::answered, reload, &pv::UpdateGate::request);
    connect(&m_chat, &ChatPdfModel::statusChanged, this, &ChatPdfStage::refresh);
    connect(&m_chat, &ChatPdfModel::pdfURLChanged, this, &ChatPdfStage::refreshPanel);
    connect(&m_chat, &ChatPdfModel::messagesChanged, this, [this] {
        // The page moves only when the number of messages changes. A change that leaves the count
        // alone does not pull the reader away from a page they turned to.
        if (m_chat.messages().size() != m_messageCount) {
            m_messageCount = m_chat.messages().size();
            followLatestAnswer();
        }
        refreshConversation();
    });
    // The waiting row sits below the last message, so the view scrolls down to reveal it when an
    // answer starts.
    connect(&m_chat, &ChatPdfModel::thinkingChanged, this, [this] {
        refreshConversation();
        if (m_chat.thinking())
            scrollToEnd();
    });
    connect(&m_chat, &ChatPdfModel::canSendChanged, this, &ChatPdfStage::refreshControls);
    connect(&m_chat, &ChatPdfModel::draftChanged, this, [this] {
        // Writing only on a difference stops the field and the draft from setting each other in a
        // circle. It also spares the cursor, which `setPlainText` moves to the start.
        if (m_field && m_field->toPlainText() != m_chat.draft())
            m_field->setPlainText(m_chat.draft());
    });
    refresh();
}

ChatPdfStage::~ChatPdfStage() = default;

void ChatPdfStage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadFirst();
    // The model may already hold messages when the stage appears. Taking their count here means
    // the next change is measured against what is on show, and the page is then set from the
    // latest citing answer.
    m_messageCount = m_chat.messages().size();
    followLatestAnswer();
    refresh();
}

// An empty list leaves the model as it is. This runs on each show and each reload, so the model
// can be handed the same file again.
void ChatPdfStage::loadFirst()
{
    const QList<FileItem> files = m_context.files();
    if (!files.isEmpty())
        m_chat.load(files.first());
}

void ChatPdfStage::refresh()
{
    // The order matters: a missing language model is reported even when files are listed, and the
    // drop prompt appears only once the chat could be used.
    if (const auto unavailable = m_intelligence.unavailable()) {
        m_host->show(QStringLiteral("unavailable"), [this, unavailable](QWidget *parent) {
            return new IntelligenceUnavailableView(m_tool, *unavailable, parent);
        });
        return;
    }
    if (m_context.files().isEmpty()) {
        m_host->show(QStringLiteral("empty"), [this](QWidget *parent) {
            return new ToolEmptyState({m_tool, QStringLiteral("Drop a PDF to ask it questions"), QStringLiteral("PDF"),
                                       [this] { m_context.presentOpenPanel(); }, {}},
                                      parent);
        });
        // Set outside the builder so that each refresh during a drag updates the highlight, not
        // only the one that creates the view.
        if (auto *empty = qobject_cast<ToolEmptyState *>(m_host->current()))
            empty->setDropTarget(m_context.hasAcceptableDrag());
        return;
    }
    m_host->show(QStringLiteral("chat"), [this](QWidget *parent) { return buildChatView(parent); });
    // The chat view is built with two empty hosts, so both halves must be filled after it is
    // shown.
    refreshPanel();
    refreshColumn();
}

QWidget *ChatPdfStage::buildChatView(QWidget *parent)
{
    // Created without a parent; the row layout in `ChatView` adopts both the panel host and the
    // column.
    m_panelHost = new pv::SwapHost;
    m_panelHost->setObjectName(QStringLiteral("chatPdf.pagePanel"));
    auto *column = new pv::GlassFrame({pv::GlassSpec::Shape::rounded, 24, true, false});
    column->setObjectName(QStringLiteral("chatPdf.column"));
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(18, 18, 18, 14);
    m_columnHost = new pv::SwapHost(column);
    columnLayout->addWidget(m_columnHost);
    return new ChatView(m_panelHost, column, parent);
}

// The open panel's own count wins; until it has one, the count stored with the first file is used.
// The result is 0 when neither is known, and a count of 0 admits no page as a citation link.
int ChatPdfStage::pageCount() const
{
    if (m_panel && m_panel->pageCount() > 0)
        return m_panel->pageCount();
    const QList<FileItem> files = m_context.files();
    return !files.isEmpty() && files.first().pageCount ? *files.first().pageCount : 0;
}

void ChatPdfStage::refreshPanel()
{
    if (!m_panelHost)
        return;
    // The first file's address stands in until the model has one, so the page can be shown before
    // the chat is ready.
    QUrl url = m_chat.pdfURL();
    if (url.isEmpty() && !m_context.files().isEmpty())
        url = m_context.files().first().url;
    // The address is the key of the view, so another document is shown under a key of its own.
    m_panelHost->show(url.toString(), [this, url](QWidget *parent) {
        auto *panel = new ChatPagePanel(url, m_shownPage, parent);
        // A page turned inside the panel is written back here, and the marks are then worked out
        // again for that page. `m_panel` is assigned only after the host has shown the panel,
        // hence the check.
        connect(panel, &ChatPagePanel::pageChanged, this, [this](int page) {
            m_shownPage = page;
            if (m_panel)
                m_panel->setHighlights(highlights());
        });
        return panel;
    });
    m_panel = qobject_cast<ChatPagePanel *>(m_panelHost->current());
    if (m_panel) {
        // The stored page is applied on each refresh, so a page chosen while no panel existed
        // still takes effect.
        m_panel->setPage(m_shownPage);
        m_panel->setHighlights(highlights());
    }
}

void ChatPdfStage::refreshColumn()
{
    if (!m_columnHost)
        return;
    const ChatPdfModel::Status &status = m_chat.status();
    switch (status.kind()) {
    case ChatPdfModel::Status::Kind::indexing:
        m_columnHost->show(QStringLiteral("indexing"), [](QWidget *parent) {
            return statusCenter(true, QStringLiteral("Reading the document…"),
                                QStringLiteral("Indexing it on your computer. This stays private."), parent);
        });
        return;
    case ChatPdfModel::Status::Kind::failed:
        // The message is part of the key, so a second failure with a different text does not pass
        // for the first. It is captured by value because the builder must not depend on the status
        // object.
        m_columnHost->show(QStringLiteral("failed:") + status.message(), [message = status.message()](QWidget *parent) {
            return statusCenter(false, QStringLiteral("Couldn't open this PDF"), message, parent);
        });
        return;
    // An empty chat shares the conversation view with a ready one; `refreshControls` keeps its
    // field and chips disabled until the status is ready.
    case ChatPdfModel::Status::Kind::empty:
    case ChatPdfModel::Status::Kind::ready:
        break;
    }
    m_columnHost->show(QStringLiteral("conversation"), [this](QWidget *parent) { return buildConversation(parent); });
    refreshConversation();
}

QWidget *ChatPdfStage::buildConversation(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_scroll = new QScrollArea(box);
    m_scroll->setObjectName(QStringLiteral("chatPdf.conversation"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    // The order in this layout is fixed: the starter, then the bubbles, the thinking row and a
    // closing stretch. `refreshConversation` counts from the end to place new bubbles.
    m_messages = new QVBoxLayout(content);
    m_messages->setContentsMargins(0, 0, 0, 0);
    m_messages->setSpacing(14);

    m_starter = new QWidget(content);
    auto *starter = new QVBoxLayout(m_starter);
    starter->setContentsMargins(16, 16, 16, 16);
    starter->setSpacing(6);
    auto *starterTitle = new pv::Label(QStringLiteral("Ask anything about this PDF"), pv::TypeToken::bodyStrong, m_starter);
    starterTitle->setObjectName(QStringLiteral("chatPdf.starterTitle"));
    auto *starterText = new pv::Label(QStringLiteral("Answers come only from the document and cite the pages they use. "
                                                     "If something isn't in it, Pellovane says so."),
                                      pv::TypeToken::caption, m_starter);
    starterText->setMaxLines(0);
    starter->addWidget(starterTitle);
    starter->addWidget(starterText);
    m_messages->addWidget(m_starter);

    m_thinking = new QWidget(content);
    auto *thinking = new QHBoxLayout(m_thinking);
    thinking->setContentsMargins(0, 0, 0, 0);
    thinking->setSpacing(8);
    thinking->addWidget(DocumentAIParts::spinner(m_thinking, 40));
    auto *thinkingText = new pv::Label(QStringLiteral("Looking through the document…"), pv::TypeToken::caption, m_thinking);
    thinkingText->setObjectName(QStringLiteral("chatPdf.thinking"));
    thinking->addWidget(thinkingText);
    thinking->addStretch(1);
    m_messages->addWidget(m_thinking);
    m_messages->addStretch(1);
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turns it on
    column->addWidget(m_scroll, 1);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    // Pointers from an earlier build of this view are dropped before the new chips are added.
    m_chips.clear();
    for (const QString &text : suggestions()) {
        auto *chip = new QPushButton(text, box);
        chip->setObjectName(QStringLiteral("chatPdf.suggestion"));
        chip->setProperty("pvKind", QStringLiteral("bordered"));
        chip->setFont(pv::font(pv::TypeToken::bodyStrong));
        chip->setMinimumHeight(30);
        // A chip takes the same path as typing: the text becomes the draft, and the draft is what
        // gets asked.
        connect(chip, &QAbstractButton::clicked, this, [this, text] {
            m_chat.setDraft(text);
            ask();
        });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);

    auto *bar = new pv::GlassFrame({pv::GlassSpec::Shape::rounded, 18, false, false}, box);
    bar->setObjectName(QStringLiteral("chatPdf.inputBar"));
    bar->setMinimumHeight(52);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 7, 8, 7);
    barRow->setSpacing(10);
    m_field = new QPlainTextEdit(bar);
    m_field->setObjectName(QStringLiteral("chatPdf.field"));
    m_field->setPlaceholderText(QStringLiteral("Ask about this PDF…"));
    m_field->setAccessibleName(QStringLiteral("Question"));
    // The empty field paints its placeholder on the viewport: that is what a screen reader reads there.
    m_field->viewport()->setAccessibleName(m_field->placeholderText());
    m_field->setFrameShape(QFrame::NoFrame);
    // Tab moves on to the next control instead of putting a tab character into the question.
    m_field->setTabChangesFocus(true);
    m_field->setFont(ChatAnswerText::font(14, QFont::Normal));
    m_field->viewport()->setAutoFillBackground(false);
    // The draft is restored before `textChanged` is connected, so it is not sent back to the
    // model. That is also why `fitField` is called by hand below.
    m_field->setPlainText(m_chat.draft());
    m_field->installEventFilter(this);
    // One to four lines high; longer text scrolls inside the field.
    const auto fitField = [field = m_field.data()] {
        // With a line spacing of 17 and a document margin of 4, one line gives 17 + 8 + 4 = 29
        // pixels, and four lines or more give 68 + 8 + 4 = 80.
        const int lines = std::clamp(int(field->document()->lineCount()), 1, 4);
        const int line = field->fontMetrics().lineSpacing();
        field->setFixedHeight(lines * line + 2 * int(field->document()->documentMargin()) + 4);
    };
    connect(m_field, &QPlainTextEdit::textChanged, this, [this, fitField] {
        fitField();
        // The other half of the guard on `draftChanged`: text that came from the model is not
        // written back to it.
        if (m_field->toPlainText() != m_chat.draft())
            m_chat.setDraft(m_field->toPlainText());
    });
    fitField();
    barRow->addWidget(m_field, 1);
    auto *stop = new QPushButton(QStringLiteral("■"), bar);
    stop->setObjectName(QStringLiteral("chatPdf.stop"));
    stop->setAccessibleName(QStringLiteral("Stop"));
    pv::setPlainToolTip(stop, QStringLiteral("Stop"));
    stop->setFixedSize(38, 38);
    stop->setProperty("pvKind", QStringLiteral("bordered"));
    connect(stop, &QAbstractButton::clicked, this, [this] { m_chat.cancelAnswer(); });
    // Stop and send sit side by side in the bar, and `refreshControls` shows one of them at a
    // time.
    m_stop = stop;
    auto *send = new QPushButton(QStringLiteral("→"), bar);
    send->setObjectName(QStringLiteral("chatPdf.send"));
    send->setAccessibleName(QStringLiteral("Ask"));
    send->setFixedSize(38, 38);
    send->setProperty("pvKind", QStringLiteral("prominent"));
    connect(send, &QAbstractButton::clicked, this, &ChatPdfStage::ask);
    m_send = send;
    barRow->addWidget(stop);
    barRow->addWidget(send);
    column->addWidget(bar);

    // The new layout holds no bubbles yet. If the old ids were kept, the next refresh would find
    // nothing new and the conversation would stay blank.
    m_shownMessages.clear();
    return box;
}

bool ChatPdfStage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Return sends; Shift+Return breaks the line (a plain line feed, not the editor's line separator).
        if (enter && key->modifiers() == Qt::ShiftModifier) {
            m_field->insertPlainText(QStringLiteral("\n"));
            return true;
        }
        // Testing for the three modifiers, instead of for none at all, lets the keypad's Enter
        // send as well, since it carries a keypad modifier. Returning true keeps the editor from
        // also inserting a line break; with Ctrl, Alt or Meta the key goes on to the editor.
        if (enter && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            ask();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// No text is passed because the model's draft already follows the field with every edit.
void ChatPdfStage::ask()
{
    m_chat.ask();
}

void ChatPdfStage::refreshConversation()
{
    if (!m_messages)
        return;
    const QList<ChatMessage> &messages = m_chat.messages();
    QList<QUuid> ids;
    for (const ChatMessage &message : messages)
        ids.append(message.id);
    if (ids != m_shownMessages) {
        // Bubbles are kept by id: only new messages are built, and a list that is not an extension starts over.
        QWidget *content = m_messages->parentWidget();
        // With a and b shown, a new list a, b, c keeps both bubbles and builds only c. A list a, d
        // differs within the first two, so all bubbles go and building starts from a. A shorter or
        // empty list also fails this test.
        if (ids.mid(0, m_shownMessages.size()) != m_shownMessages) {
            for (MessageBubble *bubble : content->findChildren<MessageBubble *>(Qt::FindDirectChildrenOnly)) {
                // Deletion waits for the event loop, so the bubbles are hidden at once to keep
                // them from showing beside their replacements.
                bubble->hide();
                bubble->deleteLater();
            }
            m_shownMessages.clear();
        }
        const int count = pageCount();
        // The insert position is counted from the end, so bubbles still waiting for deletion do
        // not upset it. With only the starter, thinking row and stretch present, the count is 3
        // and the first bubble goes to index 1.
        for (qsizetype i = m_shownMessages.size(); i < messages.size(); ++i) {
            const QUuid id = messages.at(i).id;
            // The callback carries the message's id, so a click on a citation marks the passages
            // of that answer and not of the latest one.
            auto *bubble = new MessageBubble(messages.at(i), count, [this, id](int page) { openPage(id, page); }, content);
            // Before the thinking row and the closing stretch.
            m_messages->insertWidget(m_messages->count() - 2, bubble);
        }
        m_shownMessages = ids;
        if (!messages.isEmpty())
            scrollToEnd();
    }
    m_starter->setVisible(messages.isEmpty());
    m_thinking->setVisible(m_chat.thinking());
    refreshControls();
}

void ChatPdfStage::refreshControls()
{
    // The field, stop and send are created in the same build, so this one check stands for all
    // three.
    if (!m_field)
        return;
    const bool ready = m_chat.status().kind() == ChatPdfModel::Status::Kind::ready;
    for (const QPointer<QAbstractButton> &chip : std::as_const(m_chips))
        if (chip)
            chip->setEnabled(ready && !m_chat.thinking());
    // The field stays usable while an answer is being made, so the next question can be typed;
    // only the chips are locked during that time.
    m_field->setEnabled(ready);
    m_stop->setVisible(m_chat.thinking());
    m_send->setVisible(!m_chat.thinking());
    m_send->setEnabled(m_chat.canSend());
}

void ChatPdfStage::scrollToEnd()
{
    // Right after a bubble is added the scroll bar still has its old maximum, so the jump waits
    // for the event loop to let the layout run. The captured pointer turns null if the view is
    // destroyed before then.
    QTimer::singleShot(0, this, [scroll = m_scroll] {
        if (scroll)
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    });
}

void ChatPdfStage::followLatestAnswer()
{
    const QList<ChatMessage> &messages = m_chat.messages();
    // Searches from the newest message back, skipping questions and answers without pages. When no
    // answer cites a page, the shown page and the focus stay as they are.
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->role == ChatMessage::Role::assistant && !it->pages.isEmpty()) {
            openPage(it->id, it->pages.first());
            return;
        }
    }
}

void ChatPdfStage::openPage(const QUuid &answerID, int page)
{
    m_focusedAnswerID = answerID;
    // The page must be stored before `highlights` is called, which reads it. Values below 1 become
    // 1, and without a panel the choice is kept for `refreshPanel` to apply.
    m_shownPage = std::max(1, page);
    if (m_panel) {
        m_panel->setPage(m_shownPage);
        m_panel->setHighlights(highlights());
    }
}

QList<ChatHighlights::Highlight> ChatPdfStage::highlights() const
{
    if (!m_focusedAnswerID)
        return {};
    // The answer is looked up by id on each call, so a focus left over from a message no longer in
    // the list yields no marks.
    for (const ChatMessage &message : m_chat.messages())
        if (message.id == *m_focusedAnswerID)
            return ChatHighlights::highlights(message.text, chunks(message.sources), m_shownPage);
    return {};
}
