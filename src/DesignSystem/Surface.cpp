#include "DesignSystem/Surface.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariant>
#include <QWidget>

namespace pv::surface {

namespace {

struct Note {
    QRectF area;
    QColor fill;
    bool operator==(const Note &) const = default;
};

constexpr const char *noteProperty = "pvSurface";

} // namespace

} // namespace pv::surface

Q_DECLARE_METATYPE(pv::surface::Note)

namespace pv::surface {

void note(const QWidget *widget, const QRectF &area, const QColor &fill)
{
    // A note about what the widget painted, kept beside it: the widget itself does not change. Written only
    // when it differs, since a widget paints often and every write is an event.
    const Note wanted{area, fill};
    auto *noted = const_cast<QWidget *>(widget);
    const QVariant held = noted->property(noteProperty);
    if (!held.isValid() || !(held.value<Note>() == wanted))
        noted->setProperty(noteProperty, QVariant::fromValue(wanted));
}

void fill(QPainter &painter, const QWidget *widget, const QPainterPath &path, const QColor &fill)
{
    painter.fillPath(path, fill);
    note(widget, path.boundingRect(), fill);
}

std::optional<QColor> at(const QWidget *widget, const QPointF &point)
{
    const QVariant held = widget->property(noteProperty);
    if (!held.isValid())
        return std::nullopt;
    const Note noted = held.value<Note>();
    if (!noted.area.contains(point))
        return std::nullopt;
    return noted.fill;
}

} // namespace pv::surface
