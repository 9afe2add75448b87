#include "UI/Settings/SelectableText.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Readable.h"

#include <QEvent>

SelectableText::SelectableText(const QString &text, pv::TypeToken token, std::optional<pv::Dyn> color, QWidget *parent)
    : QLabel(parent), m_color(color ? color : pv::foreground(token))
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Reached with Tab too, so the keyboard can select and copy it.
    setFocusPolicy(Qt::StrongFocus);
    setFont(pv::font(token));
    followAppearance();
}

void SelectableText::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        followAppearance();
}

void SelectableText::paintEvent(QPaintEvent *event)
{
    // What lies under the text (a backdrop's wash) changes without telling it: its colour is checked as it
    // paints. A change repaints it once more, in the colour it now has.
    followAppearance();
    QLabel::paintEvent(event);
}

void SelectableText::followAppearance()
{
    // Setting the text colour is itself a palette change: take only the first.
    if (!m_color || m_following)
        return;
    const QColor wanted = pv::readableColor(this, pv::color(this, *m_color), QRectF(contentsRect()));
    if (palette().color(QPalette::WindowText) == wanted)
        return;
    m_following = true;
    QPalette own = palette();
    own.setColor(QPalette::WindowText, wanted);
    setPalette(own);
    m_following = false;
}
