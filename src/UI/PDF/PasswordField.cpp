#include "UI/PDF/PasswordField.h"

#include "UI/Strips/StripCompact.h"

#include "DesignSystem/Glass.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Typography.h"

#include <QKeyEvent>
#include <QPainter>

PasswordField::PasswordField(const QString &title, const QString &objectName, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(objectName);
    setEchoMode(QLineEdit::Password);
    setPlaceholderText(title);
    setFrame(false);
    // The inset glass shows through: the field paints no base of its own.
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    setFont(pv::font(pv::TypeToken::bodyStrong));
    setTextMargins(12, 0, 12, 0);
    setAccessibleName(title == QLatin1String("Confirm") ? QStringLiteral("Confirm password") : QStringLiteral("New password"));
    // What is typed never leaves the field by the clipboard or a drag.
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFixedSize(128, 44);
}

bool PasswordField::event(QEvent *event)
{
    const bool handled = QLineEdit::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange || event->type() == pv::env::changeEvent())
        readCompact();
    return handled;
}

void PasswordField::readCompact()
{
    setFixedWidth(StripCompact::at(this) ? 104 : 128);
}

void PasswordField::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        pv::paintInset(painter, this, pv::shape::rounded(QRectF(rect()), 13));
    }
    QLineEdit::paintEvent(event);
}

void PasswordField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return in the field does nothing; Ctrl+Return still reaches the strip's main button.
        if (event->modifiers() & Qt::ControlModifier)
            event->ignore();
        else
            event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
