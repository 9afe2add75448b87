#include "DesignSystem/Kit/RepaintPacing.h"

#include "DesignSystem/Kit/LoopPass.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace pv::RepaintPacing {

namespace {

bool s_waiting = false; // a repaint put off is on its way

/// A window's repaint handed on to the next pass. Whether it is delivered or dropped with its window, the
/// wait is over when it goes.
class PutOffRepaint final : public QEvent {
public:
    PutOffRepaint() : QEvent(QEvent::UpdateRequest) { s_waiting = true; }
    ~PutOffRepaint() override { s_waiting = false; }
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
        if (s_waiting || !LoopPass::instance().hasKeptInputWaiting())
            return false;
        // The window's painter still counts this request as pending and asks for no other until one arrives.
        // Posted from inside the pass, the new one is handled in the next, after this pass's timers and input.
        QCoreApplication::postEvent(watched, new PutOffRepaint, Qt::LowEventPriority);
        return true;
    }
};

} // namespace

bool isWaiting() { return s_waiting; }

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
