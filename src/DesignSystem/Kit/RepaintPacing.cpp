#include "DesignSystem/Kit/RepaintPacing.h"

#include "DesignSystem/Kit/LoopPass.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace pv::RepaintPacing {

namespace {

int s_waiting = 0; // events of a repaint put off on their way

/// A window's repaint put off: it hops over a pass, then reaches the window. Whether it is delivered or
/// dropped with its receiver, the wait is over when it goes.
class PutOffRepaint : public QEvent {
public:
    explicit PutOffRepaint(QEvent::Type type) : QEvent(type) { ++s_waiting; }
    ~PutOffRepaint() override { --s_waiting; }
};

/// The hop: handled by the pacer in the next pass, which then asks the window for its repaint.
class RepaintHop final : public PutOffRepaint {
public:
    explicit RepaintHop(QObject *window) : PutOffRepaint(type()), window(window) {}
    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }

    QPointer<QObject> window;
};

class Pacer final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Windows only: other objects (settings, say) use the same event type for their own delayed work.
        if (event->type() != QEvent::UpdateRequest || !watched->isWidgetType()
            || !static_cast<QWidget *>(watched)->isWindow())
            return false;
        // The one put off goes ahead when it comes, as does any other while it is on its way.
        if (s_waiting > 0 || !LoopPass::instance().hasKeptInputWaiting())
            return false;
        // The window's painter still counts this request as pending and asks for no other until one arrives.
        // What is posted from inside a pass is handled in the next, but the timers and input that come in
        // meanwhile are only handed out at the end of that next pass, after its posted events: so the repaint
        // hops over one pass first, and is drawn in the pass after.
        QCoreApplication::postEvent(this, new RepaintHop(watched), Qt::LowEventPriority);
        return true;
    }

    bool event(QEvent *event) override
    {
        if (event->type() != RepaintHop::type())
            return QObject::event(event);
        if (QObject *window = static_cast<RepaintHop *>(event)->window)
            QCoreApplication::postEvent(window, new PutOffRepaint(QEvent::UpdateRequest), Qt::LowEventPriority);
        return true;
    }
};

} // namespace

bool isWaiting() { return s_waiting > 0; }

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    LoopPass::instance();
    auto *application = QCoreApplication::instance();
    application->installEventFilter(new Pacer(application));
}

} // namespace pv::RepaintPacing
