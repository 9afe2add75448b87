#pragma once

#include "Tools/Language/ChatMessage.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTextBrowser;

/// One message of the chat with a PDF. A question is its plain text (never read as Markdown or HTML) in a
/// tinted bubble at the trailing edge, at most 420 px wide; an answer is running text at the leading edge, at
/// most 520 px wide, whose page citations are links: a click hands the page to `onOpenPage`. No other link
/// exists and nothing is handed to the desktop. Both texts can be selected and copied. GUI thread.
class MessageBubble final : public QWidget {
    Q_OBJECT

public:
    static constexpr int questionMaxWidth = 420;
    static constexpr int answerMaxWidth = 520;

    /// `pageCount` bounds the citations that become links.
    MessageBubble(const ChatMessage &message, int pageCount, std::function<void(int)> onOpenPage,
                  QWidget *parent = nullptr);

    const ChatMessage &message() const { return m_message; }
    /// The answer's text view, or null for a question.
    QTextBrowser *answerView() const { return m_answer; }
    /// Acts as a click on the link at `url` in the answer.
    void openLink(const QUrl &url);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildAnswer();
    void fitAnswer();

    ChatMessage m_message;
    int m_pageCount;
    std::function<void(int)> m_onOpenPage;
    QLabel *m_question = nullptr;
    QTextBrowser *m_answer = nullptr;
};
