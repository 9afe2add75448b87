/*
 * Stacks the caption over the content built by the given factory, which gets the group as its
 * parent; an empty factory leaves the caption alone. `setLabel` changes the caption's text later
 * and leaves the content as it is.
 */
#include "UI/Strips/StripGroup.h"

#include "DesignSystem/Kit/Label.h"

#include <QVBoxLayout>

StripGroup::StripGroup(const QString &label, const pv::Factory &content, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stripGroup"));
    // As tall as its content, so a strip row centres it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    m_caption = new pv::Label(label, pv::TypeToken::label, this);
    m_caption->setObjectName(QStringLiteral("stripGroup.label"));
    stack->addWidget(m_caption, 0, Qt::AlignLeft);
    if (content)
        stack->addWidget(content(this), 0, Qt::AlignLeft);
}

void StripGroup::setLabel(const QString &label) { m_caption->setText(label); }
