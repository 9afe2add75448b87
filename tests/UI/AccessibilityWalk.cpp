/*
 * Two tools meet here: a paint device whose engine records text items and draws nothing, and a
 * depth-first walk over Qt's accessibility tree. The fault check joins them: where the walk finds
 * a widget with neither a name nor readable text, it renders that widget through the recording
 * device and reports what was painted. The name list uses the same walk. The reachability check
 * climbs from an element towards the root instead, and the descendant search goes down without the
 * walk's filters. No state is kept between calls, but the widgets must be shown first, since the
 * walk passes over hidden ones.
 */
#include "UI/AccessibilityWalk.h"

#include <QAccessible>
#include <QApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QSet>
#include <QTextDocument>
#include <QWidget>

#include <functional>

namespace {

/// A paint engine that keeps the text it is asked to draw and draws nothing.
class TextRecorder final : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating some of them itself, so its calls arrive
    // at the overrides below.
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }

    // Blank items are dropped so that a widget painting only spaces does not count as painting
    // text. The rest are kept untrimmed, one entry per item, so one painted line may give several
    // entries.
    void drawTextItem(const QPointF &, const QTextItem &item) override
    {
        if (!item.text().trimmed().isEmpty())
            texts << item.text();
    }
    // Text that reaches the engine as part of a pixmap or image leaves no entry, because these
    // calls are swallowed whole.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawRects(const QRectF *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawLines(const QLineF *, int) override {}
    void drawPoints(const QPointF *, int) override {}

    QStringList texts;
};

/// A device of the widget's size that paints through `TextRecorder`.
class TextDevice final : public QPaintDevice {
public:
    explicit TextDevice(QSize size) : m_size(size) {}

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QStringList &texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // 254 / 960 is 25.4 mm per inch over 96 dots per inch, kept in integers by multiplying
            // first: 960 px gives 254 mm. It has to agree with the 96 returned for the DPI
            // metrics.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt passes the fractional pixel ratio as an integer multiplied by this scale, so
            // returning the scale itself means a ratio of exactly 1.
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        }
        return 0;
    }

private:
    QSize m_size;
    // Mutable because paintEngine() is const in QPaintDevice, yet has to hand out an engine that
    // collects texts while painting.
    mutable TextRecorder m_engine;
};

QString describe(const QAccessibleInterface *element)
{
    const QObject *object = element->object();
    if (!object)
        return QStringLiteral("an element of role %1").arg(int(element->role()));
    if (!object->objectName().isEmpty())
        return object->objectName();
    QString where = QString::fromLatin1(object->metaObject()->className());
    // A class name alone seldom tells which widget is meant, so the nearest named ancestor is
    // added, as in "QLabel in fileSlot".
    for (const QObject *parent = object->parent(); parent; parent = parent->parent()) {
        if (!parent->objectName().isEmpty())
            return where + QStringLiteral(" in ") + parent->objectName();
    }
    return where;
}

// A widget is judged by isVisible(), which also needs its ancestors shown. An element without a
// widget has no such flag, so an empty rectangle counts as hidden.
bool isShown(QAccessibleInterface *element)
{
    if (element->state().invisible)
        return false;
    if (const auto *widget = qobject_cast<const QWidget *>(element->object()))
        return widget->isVisible();
    return !element->rect().isEmpty();
}

/// Calls `visit` on every shown element under `root`'s, depth first, once each.
void walk(QWidget *root, const std::function<void(QAccessibleInterface *)> &visit)
{
    QSet<QAccessible::Id> seen;
    std::function<void(QAccessibleInterface *)> step = [&](QAccessibleInterface *element) {
        // Returning here cuts off the whole branch: children of a hidden or invalid element are
        // not visited either.
        if (!element || !element->isValid() || !isShown(element))
            return;
        const QAccessible::Id id = QAccessible::uniqueId(element);
        if (seen.contains(id))
            return;
        // Recorded before the children are entered, so an element that turns up again below itself
        // ends the recursion instead of looping.
        seen.insert(id);
        visit(element);
        for (int index = 0; index < element->childCount(); ++index)
            step(element->child(index));
    };
    step(QAccessible::queryAccessibleInterface(root));
}

/// Whether a screen reader reads the element's text through a text interface, its own or that of the text
/// view whose viewport it is (a plain or rich text view names none of its painted lines).
bool readsAsText(QAccessibleInterface *element)
{
    const auto hasText = [](QAccessibleInterface *candidate) {
        // The parent passed in below may be null, hence the check. An empty text interface does
        // not count, so a text field without content still has its painted text checked.
        QAccessibleTextInterface *text = candidate ? candidate->textInterface() : nullptr;
        return text && text->characterCount() > 0;
    };
    return hasText(element) || hasText(element->parent());
}

} // namespace

QStringList paintedTexts(QWidget *widget)
{
    if (widget->size().isEmpty())
        return {};
    TextDevice device(widget->size());
    // Empty flags replace the default ones, which would draw the children too and blame this
    // widget for their text.
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return device.texts();
}

QStringList accessibilityFaults(QWidget *root)
{
    QStringList faults;
    walk(root, [&faults](QAccessibleInterface *element) {
        const QString name = element->text(QAccessible::Name).trimmed();
        auto *widget = qobject_cast<QWidget *>(element->object());
        // An element that is no widget cannot be rendered alone, so a missing name is a fault by
        // itself, whatever it paints.
        if (!widget) {
            if (name.isEmpty())
                faults << QStringLiteral("%1 has no name").arg(describe(element));
            return;
        }
        if (name.isEmpty() && !readsAsText(element)) {
            if (const QStringList texts = paintedTexts(widget); !texts.isEmpty())
                faults << QStringLiteral("%1 paints “%2” but has no name").arg(describe(element), texts.join(u' '));
        }
        const QString description = element->text(QAccessible::Description);
        // All three conditions are needed: a plain tooltip may serve as the description, and so
        // may markup-like text that differs from the tooltip.
        if (!description.isEmpty() && description == widget->toolTip() && Qt::mightBeRichText(description))
            faults << QStringLiteral("%1 describes itself as markup: %2").arg(describe(element), description);
    });
    return faults;
}

QStringList accessibleNames(QWidget *root)
{
    QStringList names;
    walk(root, [&names](QAccessibleInterface *element) {
        if (const QString name = element->text(QAccessible::Name); !name.isEmpty())
            names << name;
    });
    return names;
}

bool reachableFrom(QWidget *root, QAccessibleInterface *element)
{
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(root);
    for (QAccessibleInterface *at = element; at && at->isValid(); at = at->parent()) {
        // Compared by pointer, and tested before the parent is looked at, so the root's own
        // element counts as reachable.
        if (at == top)
            return true;
        QAccessibleInterface *parent = at->parent();
        if (!parent)
            return false;
        const int index = parent->indexOfChild(at);
        // The link must hold both ways: the parent knows the child's index, and asking for that
        // index gives back the same interface.
        if (index < 0 || parent->child(index) != at)
            return false;
    }
    return false;
}

QAccessibleInterface *focusedElement()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return nullptr;
    // The event a widget taking the focus sends (only while a screen reader listens, which tests cannot).
    QAccessibleEvent event(focus, QAccessible::Focus);
    // The event is built just to be asked for its interface; it is not sent.
    return event.accessibleInterface();
}

QAccessibleInterface *descendant(QAccessibleInterface *root,
                                 const std::function<bool(QAccessibleInterface *)> &wanted)
{
    // A null root ends the loop at once. Unlike the walk above, this search keeps no list of seen
    // elements and enters hidden ones, testing a child before that child's own children.
    for (int index = 0; root && index < root->childCount(); ++index) {
        QAccessibleInterface *child = root->child(index);
        if (!child)
            continue;
        if (wanted(child))
            return child;
        if (QAccessibleInterface *found = descendant(child, wanted))
            return found;
    }
    return nullptr;
}
