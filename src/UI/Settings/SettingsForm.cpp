#include "UI/Settings/SettingsForm.h"

#include "DesignSystem/Kit/GroupedCard.h"
#include "DesignSystem/Kit/Label.h"

#include <QVBoxLayout>

namespace {

constexpr int kMargin = 20;
constexpr int kSectionSpacing = 18;
constexpr int kTitleSpacing = 6;
constexpr QMargins kRowMargins{12, 9, 12, 9};
constexpr int kRowSpacing = 6;

} // namespace

SettingsForm::SettingsForm(QWidget *parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The keyboard goes to the controls; the area scrolls to whichever has the focus.
    setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget(this);
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_sections = new QVBoxLayout(content);
    m_sections->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_sections->setSpacing(kSectionSpacing);
    m_sections->addStretch();
    setWidget(content);
}

pv::GroupedCard *SettingsForm::addSection(const QString &title)
{
    auto *section = new QWidget(widget());
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTitleSpacing);
    auto *heading = settingsText(title, pv::TypeToken::bodyEmphasis, QStringLiteral("settings.section"), section);
    heading->setContentsMargins(4, 0, 4, 0);
    column->addWidget(heading);
    auto *card = new pv::GroupedCard(section, kRowMargins.left());
    column->addWidget(card);
    // Before the stretch that keeps the sections at the top.
    m_sections->insertWidget(m_sections->count() - 1, section);
    return card;
}

QVBoxLayout *SettingsForm::addRow(pv::GroupedCard *card)
{
    auto *row = new QWidget(card);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(kRowMargins);
    column->setSpacing(kRowSpacing);
    card->addRow(row);
    return column;
}

pv::Label *settingsText(const QString &text, pv::TypeToken token, const QString &objectName, QWidget *parent)
{
    auto *label = new pv::Label(text, token, parent);
    label->setObjectName(objectName);
    label->setAccessibleName(text);
    return label;
}

pv::Label *settingsNote(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *note = settingsText(text, pv::TypeToken::secondary, objectName, parent);
    note->setMaxLines(0);
    return note;
}

void setSettingsText(pv::Label *label, const QString &text)
{
    label->setText(text);
    label->setAccessibleName(text);
}
