/*
 * Builds scrolling panels of titled sections, with helpers for the text and switches in them. A
 * form holds its sections in one content widget; each section puts an optional header above a
 * card, and addRow hands back a column for the caller or formToggle to fill. A layout request on
 * the content, or a new preferred width, invalidates the form's geometry, so surrounding layouts
 * ask sizeHint again.
 */
#include "DesignSystem/Kit/Form.h"

#include "DesignSystem/Kit/GroupedCard.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Switch.h"

#include <QHBoxLayout>

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace pv {

namespace {

constexpr int sectionSpacing = 18;
constexpr int titleSpacing = 6;
constexpr QMargins rowMargins{12, 9, 12, 9};
constexpr int rowSpacing = 6;

} // namespace

FormSection::FormSection(const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("form.section"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(titleSpacing);
    if (!title.isEmpty()) {
        m_header = formText(title, TypeToken::bodyEmphasis, QStringLiteral("form.header"), this);
        m_header->setContentsMargins(4, 0, 4, 0);
        column->addWidget(m_header);
    }
    // Separators start at the rows' left margin, 12, in line with the row content.
    m_card = new GroupedCard(this, rowMargins.left());
    column->addWidget(m_card);
}

QVBoxLayout *FormSection::addRow()
{
    auto *row = new QWidget(m_card);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(rowMargins);
    column->setSpacing(rowSpacing);
    m_card->addRow(row);
    return column;
}

Form::Form(QWidget *parent, int margin) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("form"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The keyboard goes to the controls; the area scrolls to whichever has the focus.
    setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("form.content"));
    viewport()->setAutoFillBackground(false);
    m_sections = new QVBoxLayout(content);
    m_sections->setContentsMargins(margin, margin, margin, margin);
    m_sections->setSpacing(sectionSpacing);
    m_sections->addStretch();
    setWidget(content);
    // setWidget turns the content's background on: the surface behind the form (a popover's rounded glass)
    // must show through, corners included.
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    // A scroll area keeps its content's new size to itself: passed on, a popover around the form can grow.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    // QScrollArea watches its content through this same filter to update the scroll bars, so the
    // event must still reach it.
    return QScrollArea::eventFilter(watched, event);
}

FormSection *Form::addSection(const QString &title)
{
    // The content widget is the parent, so setWidget must have run before. With only the stretch
    // present the count is 1 and the section goes in at 0; the next finds 2 and goes in at 1,
    // after the first.
    auto *section = new FormSection(title, widget());
    // Before the stretch that keeps the sections at the top.
    m_sections->insertWidget(m_sections->count() - 1, section);
    return section;
}

void Form::setPreferredWidth(int width)
{
    m_preferredWidth = width;
    updateGeometry();
}

QSize Form::sizeHint() const
{
    const QWidget *content = widget();
    const QSize natural = content->sizeHint();
    // Zero or less means no preferred width. For a preferred 300 and a content of 420 by 200 that
    // needs 260 at that width, the hint is 300 by 260; if it needed only 180, the height would
    // stay at the natural 200.
    const int width = m_preferredWidth > 0 ? m_preferredWidth : natural.width();
    const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : natural.height();
    return {width, std::max(height, natural.height())};
}

Label *formText(const QString &text, TypeToken token, const QString &objectName, QWidget *parent)
{
    auto *label = new Label(text, token, parent);
    label->setObjectName(objectName);
    label->setAccessibleName(text);
    return label;
}

Label *formNote(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *note = formText(text, TypeToken::secondary, objectName, parent);
    note->setMaxLines(0);
    return note;
}

Switch *formToggle(QVBoxLayout *row, const QString &title, const QString &objectName)
{
    // The row must already sit in a widget, as one from addRow does: that widget becomes the
    // parent of the title and the switch.
    QWidget *holder = row->parentWidget();
    auto *line = new QHBoxLayout;
    row->addLayout(line);
    line->addWidget(formText(title, TypeToken::body, objectName + QStringLiteral("Title"), holder));
    line->addStretch();
    auto *toggle = new Switch(holder);
    toggle->setObjectName(objectName);
    toggle->setAccessibleName(title);
    line->addWidget(toggle);
    return toggle;
}

void setFormText(Label *label, const QString &text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

} // namespace pv
