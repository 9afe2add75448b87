/*
 * Builds labels and text buttons whose accessible name equals the painted text. Nothing ties the
 * two together after creation, so a later change to a label goes through setText(), which updates
 * both.
 */
#include "UI/QuickActions/HUDText.h"

#include <QHBoxLayout>

namespace HUDText {

pv::Label *label(const QString &text, pv::TypeToken token, const QString &objectName, QWidget *parent)
{
    auto *label = new pv::Label(text, token, parent);
    label->setObjectName(objectName);
    label->setAccessibleName(text);
    return label;
}

void setText(pv::Label *label, const QString &text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

pv::Button *plainButton(const QString &text, pv::TypeToken token, const pv::Dyn &color, const QString &objectName,
                        bool takesFocus, QWidget *parent)
{
    auto *button = new pv::Button(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    // StrongFocus takes the focus by Tab and by click, NoFocus by neither.
    button->setFocusPolicy(takesFocus ? Qt::StrongFocus : Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // Without margins the face fills the button's whole rectangle.
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, 0, 0);
    auto *face = new pv::Label(text, token, button);
    face->setColor(color);
    face->setAccessibleName(QString()); // the button says it
    row->addWidget(face);
    return button;
}

} // namespace HUDText
