/*
 * Hangs a small event filter on a button as its child, which draws the icon and redraws it on
 * palette and screen changes. tintSymbol looks for that child first and updates it, so repeated
 * calls do not stack up filters that would draw different symbols over each other.
 */
#include "UI/Subtitles/SymbolTint.h"

#include "DesignSystem/Symbols.h"

#include <QAbstractButton>
#include <QEvent>

namespace {

/// Keeps one button's icon drawn for its scheme.
class Tint final : public QObject {
public:
    Tint(QAbstractButton *button, QString name, pv::Dyn color)
        : QObject(button), m_button(button), m_name(std::move(name)), m_color(color)
    {
        // The button owns this object as its parent, so the filter lives as long as the button
        // does.
        button->installEventFilter(this);
    }

    void set(QString name, pv::Dyn color)
    {
        m_name = std::move(name);
        m_color = color;
        apply();
    }

    void apply()
    {
        const int side = m_button->iconSize().height();
        // The colour is resolved at each drawing, not stored, so a redraw picks up the current
        // scheme and pixel ratio.
        m_button->setIcon(pv::symbolPixmap(m_name, side, pv::color(m_button, m_color), m_button->devicePixelRatioF()));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_button
            && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal))
            apply();
        // The event is only observed; the button must still handle it itself.
        return false;
    }

private:
    QAbstractButton *m_button;
    QString m_name;
    pv::Dyn m_color;
};

} // namespace

void tintSymbol(QAbstractButton *button, const QString &name, const pv::Dyn &color)
{
    for (QObject *child : button->children())
        if (auto *tint = dynamic_cast<Tint *>(child)) {
            tint->set(name, color);
            return;
        }
    (new Tint(button, name, color))->apply();
}
