#include "DesignSystem/Kit/ButtonAccessible.h"

#include "DesignSystem/Kit/Button.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace pv {

namespace {

/// `text` without its mnemonic marks: "&Save" reads "Save", "A && B" reads "A & B".
QString withoutMnemonics(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        plain.append(text.at(i));
    }
    return plain;
}

class ButtonElement final : public QAccessibleWidget {
public:
    explicit ButtonElement(Button *button) : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::Role role() const override
    {
        if (!button()->isCheckable())
            return QAccessible::Button;
        return button()->isExclusiveChoice() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isCheckable() && button()->isChecked();
        state.pressed = button()->isDown();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && button()->accessibleName().isEmpty())
            return withoutMnemonics(button()->text());
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        if (!button()->isEnabled())
            return QAccessibleWidget::actionNames();
        return QStringList{button()->isCheckable() ? toggleAction() : pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action != pressAction() && action != toggleAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // The owner may swap the button out on its click: nothing of this element is touched after it.
        if (button()->isEnabled())
            button()->click();
    }

private:
    Button *button() const { return static_cast<Button *>(widget()); }
};

// Qt asks for each class of the widget's lineage, most derived first: a button class with an element of its
// own keeps it, the rest come here through the kit's class.
QAccessibleInterface *buttonFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String(Button::staticMetaObject.className()))
        return nullptr;
    auto *button = qobject_cast<Button *>(object);
    return button ? new ButtonElement(button) : nullptr;
}

} // namespace

namespace ButtonAccessible {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(buttonFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ButtonAccessible

} // namespace pv
