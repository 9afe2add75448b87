/*
 * Shows one chat message in one of two forms, chosen by its role in the constructor: a question is
 * a plain label over a painted bubble, an answer a text browser filled from parsed runs. The other
 * methods test which of the two widgets exists and do nothing for the wrong one. buildAnswer fills
 * the document and ends in fitAnswer, as the height depends on the text. A palette change repeats
 * both steps, a resize only the second.
 */
#include "UI/AI/MessageBubble.h"

#include "UI/AI/ChatAnswerText.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Tokens/Palette.h"
#include "DesignSystem/Typography.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextBrowser>

namespace {

/// The question bubble: 18 px corners but the bottom-trailing one, which is 6.
QPainterPath questionShape(const QRectF &r)
{
    // Each corner is a quadratic curve with the rectangle's corner as control point. For a 100 by
    // 40 bubble at the origin, the bottom-right one runs from (100, 34) to (94, 40).
    const double big = 18, small = 6;
    QPainterPath path;
    path.moveTo(r.left() + big, r.top());
    path.lineTo(r.right() - big, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + big));
    path.lineTo(r.right(), r.bottom() - small);
    path.quadTo(r.bottomRight(), QPointF(r.right() - small, r.bottom()));
    path.lineTo(r.left() + big, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - big));
    path.lineTo(r.left(), r.top() + big);
    path.quadTo(r.topLeft(), QPointF(r.left() + big, r.top()));
    path.closeSubpath();
    return path;
}

} // namespace

MessageBubble::MessageBubble(const ChatMessage &message, int pageCount, std::function<void(int)> onOpenPage,
                             QWidget *parent)
    : QWidget(parent), m_message(message), m_pageCount(pageCount), m_onOpenPage(std::move(onOpenPage))
{
    setObjectName(QStringLiteral("messageBubble"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (message.role == ChatMessage::Role::user) {
        // The stretch pushes the question to the trailing side, and the fixed spacing keeps 32 px
        // free before it however long the text is.
        row->addSpacing(32);
        row->addStretch(1);
        m_question = new QLabel(this);
        m_question->setObjectName(QStringLiteral("messageBubble.question"));
        // Keeps typed markup literal; the label would otherwise guess the format and might render
        // it.
        m_question->setTextFormat(Qt::PlainText);
        m_question->setText(message.text);
        m_question->setWordWrap(true);
        m_question->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_question->setFont(ChatAnswerText::font(14, QFont::Medium));
        // paintEvent draws the bubble over the label's whole geometry, so these margins are the
        // space between its edge and the text.
        m_question->setContentsMargins(14, 10, 14, 10);
        m_question->setMaximumWidth(questionMaxWidth);
        QPalette colours = m_question->palette();
        colours.setColor(QPalette::WindowText, Palette::selFg);
        colours.setColor(QPalette::Text, Palette::selFg);
        m_question->setPalette(colours);
        m_question->setAccessibleName(QStringLiteral("You asked: %1").arg(message.text));
        row->addWidget(m_question);
        return;
    }
    m_answer = new QTextBrowser(this);
    m_answer->setObjectName(QStringLiteral("messageBubble.answer"));
    // The browser must not follow links by itself; anchorClicked still arrives and openLink
    // decides.
    m_answer->setOpenLinks(false);
    m_answer->setOpenExternalLinks(false);
    m_answer->setFrameShape(QFrame::NoFrame);
    m_answer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_answer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_answer->viewport()->setAutoFillBackground(false);
    m_answer->setAutoFillBackground(false);
    m_answer->setFont(ChatAnswerText::font(14, QFont::Normal));
    m_answer->setMaximumWidth(answerMaxWidth);
    m_answer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Nothing the model wrote may load a resource: the document has no base and resolves none.
    m_answer->setSearchPaths({});
    m_answer->setTabChangesFocus(false);
    connect(m_answer, &QTextBrowser::anchorClicked, this, &MessageBubble::openLink);
    row->addWidget(m_answer, 1);
    row->addStretch(0);
    buildAnswer();
}

void MessageBubble::openLink(const QUrl &url)
{
    // citedPage yields nothing for a link it does not accept as a page. The callback is tested
    // too, as calling an empty std::function throws.
    if (const std::optional<int> page = ChatAnswerText::citedPage(url, m_pageCount); page && m_onOpenPage)
        m_onOpenPage(*page);
    // Every other link stays where it is: nothing goes to the desktop.
}

void MessageBubble::buildAnswer()
{
    if (!m_answer)
        return;
    const QList<ChatAnswerText::Run> runs = ChatAnswerText::runs(m_message.text, m_pageCount);
    ChatAnswerText::build(*m_answer->document(), runs, pv::isDark(this));
    m_answer->document()->setDocumentMargin(0);
    QPalette colours = m_answer->palette();
    colours.setColor(QPalette::Text, pv::color(this, Palette::fg));
    colours.setColor(QPalette::Base, Qt::transparent);
    // Set on the browser, not on this widget, so it does not lead back into changeEvent and
    // another rebuild.
    m_answer->setPalette(colours);
    QString spoken;
    QStringList cited;
    for (const ChatAnswerText::Run &run : runs) {
        spoken += run.text;
        // Runs citing pages 3 and 5 are described as "Cites page 3, page 5"; a page cited twice is
        // listed twice.
        if (run.page)
            cited << QStringLiteral("page %1").arg(*run.page);
    }
    m_answer->setAccessibleName(spoken.trimmed());
    m_answer->setAccessibleDescription(cited.isEmpty() ? QString() : QStringLiteral("Cites ") + cited.join(QStringLiteral(", ")));
    fitAnswer();
}

void MessageBubble::fitAnswer()
{
    if (!m_answer)
        return;
    // A width of 0, as before the first layout, counts as answerMaxWidth, and one of 10 is raised
    // to 40 so the text can still wrap sensibly.
    const int width = std::max(40, std::min(answerMaxWidth, this->width() > 0 ? this->width() : answerMaxWidth));
    m_answer->document()->setTextWidth(width);
    // Rounded up with 2 px to spare, so 100.2 gives 103: the scroll bars are off, and a height too
    // small would cut the last line.
    const int height = int(std::ceil(m_answer->document()->size().height())) + 2;
    m_answer->setFixedHeight(height);
}

void MessageBubble::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The new height depends on the width alone, so the resize it causes in turn computes the same
    // height and settles.
    fitAnswer();
}

void MessageBubble::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The document is built for a light or dark theme, so new colours need a rebuild, not just a
    // repaint.
    if (event->type() == QEvent::PaletteChange)
        buildAnswer();
}

void MessageBubble::paintEvent(QPaintEvent *)
{
    if (!m_question)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pv::color(this, Palette::sel));
    // A parent paints before its children, so the bubble lies beneath the label's text.
    painter.drawPath(questionShape(QRectF(m_question->geometry())));
}
