/*
 * Adjusts Fusion in three places and passes the rest on to it. Buttons opt in through dynamic
 * properties read at the time of the call, so a property set later shows at the next size query or
 * paint. A prominent button gets its own fill and focus ring, while its label is still drawn by
 * the base style.
 */
#include "DesignSystem/Style.h"

#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QWidget>

namespace pv {

namespace {

bool isKind(const QWidget *widget, const char *kind)
{
    // A style may be asked to draw without a widget, so null counts as no kind.
    return widget && widget->property("pvKind").toString() == QLatin1String(kind);
}

} // namespace

Style::Style() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int Style::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                     QStyleHintReturn *returnData) const
{
    if (hint == SH_ScrollBar_Transient)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize Style::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                              const QWidget *widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    // The height is only raised: 26 becomes 32, while 40 stays.
    if (type == CT_PushButton && widget && widget->property("pvSize").toString() == QLatin1String("large"))
        result.setHeight(std::max(result.height(), largeHeight));
    return result;
}

void Style::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                        const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element == CE_PushButton && button && isKind(widget, "prominent")) {
        const bool enabled = button->state & State_Enabled;
        // A checked button looks the same as a pressed one.
        const bool down = button->state & (State_Sunken | State_On);
        QColor fill = Palette::accent;
        if (down)
            fill = fill.darker(115);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (!enabled)
            painter->setOpacity(0.4);
        painter->fillPath(shape::rounded(QRectF(button->rect).adjusted(0.5, 0.5, -0.5, -0.5), 6), fill);
        // A copy, as the option is const; the text is white in the disabled group too, so the fade
        // comes from the opacity alone.
        QStyleOptionButton label = *button;
        label.palette.setColor(QPalette::ButtonText, Qt::white);
        label.palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::white);
        QProxyStyle::drawControl(CE_PushButtonLabel, &label, painter, widget);
        if (button->state & State_HasFocus) {
            // The ring is drawn at full strength even where the fill was faded; restore() then
            // drops the pen and opacity set here.
            painter->setOpacity(1.0);
            painter->setPen(QPen(Palette::accent.lighter(130), 2));
            painter->drawPath(shape::rounded(QRectF(button->rect).adjusted(1, 1, -1, -1), 6));
        }
        painter->restore();
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

} // namespace pv
