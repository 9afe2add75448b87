/*
 * Runs the tray icon and the popover window that it opens. install makes the icon, after which
 * setting changes drive its visibility and palette changes its colour. The popover is built on the
 * first toggle and then reused, being sized and placed again before each showing. One event filter
 * serves both the application, for palette changes, and the popover window, for Esc and
 * deactivation.
 */
#include "UI/Tray/MenuBarController.h"

#include "UI/Tray/MenuBarPopover.h"
#include "UI/Tray/PopoverDropArea.h"

#include "App/AppModel.h"
#include "App/Settings.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

/// The popover's window: a frameless panel on the glass of the main window's sheets.
class PopoverWindow final : public QWidget {
public:
    PopoverWindow() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("menuBarPopoverWindow"));
        setWindowTitle(QStringLiteral("Pellovane tray"));
        // Closing this window does not count towards quitting the application when its last window
        // closes.
        setAttribute(Qt::WA_QuitOnClose, false);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), pv::color(this, Palette::glassSolid));
        painter.setPen(pv::color(this, Palette::glassLine));
        // The half-pixel inset puts the one-pixel line on pixel centres inside the window; on the
        // bare rectangle it would straddle the edge.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

/// A setting that reads as a yes or no, or nothing.
std::optional<bool> yesOrNo(const QVariant &value)
{
    // A setting may arrive as a real bool or as text, so " TRUE " also counts as true. Other
    // values, such as the number 1, give nothing and leave the default to the caller.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

} // namespace

MenuBarController::MenuBarController(AppModel &model, Settings &settings, Services services, QObject *parent)
    : QObject(parent), m_model(model), m_settings(settings), m_services(std::move(services))
{
    // Both hooks are active before install; applyVisibility and applyIcon simply return while
    // there is no icon.
    connect(&m_settings, &Settings::changed, this, [this](const QString &) { applyVisibility(); });
    qApp->installEventFilter(this);
}

MenuBarController::~MenuBarController()
{
    // The window has no parent to delete it. The QPointer is null if no popover was made, and
    // deleting null does nothing.
    delete m_window;
}

void MenuBarController::install()
{
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(this);
        m_icon->setToolTip(QStringLiteral("Pellovane \u2014 click to drop files here"));
        // The image is set before applyVisibility can show the icon, since a tray icon needs one
        // to appear.
        applyIcon();
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                togglePopover();
        });
    }
    applyVisibility();
}

bool MenuBarController::isIconShown() const
{
    return m_icon && m_icon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void MenuBarController::applyVisibility()
{
    if (!m_icon)
        return;
    const bool wanted = yesOrNo(m_settings.value(visibleKey())).value_or(true);
    // Settings::changed arrives here for whichever key changed, so the comparison keeps the signal
    // to real changes of visibility.
    if (m_icon->isVisible() != wanted) {
        m_icon->setVisible(wanted);
        Q_EMIT iconShownChanged();
    }
}

void MenuBarController::applyIcon()
{
    if (!m_icon)
        return;
    // Light on a dark appearance, dark on a light one; the tray's own colour cannot be asked.
    const bool dark = QApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
    const QColor ink = dark ? QColor(Qt::white) : Palette::selFg;
    QIcon icon;
    // One pixmap per pixel ratio lets the icon stay sharp on both standard and doubled displays.
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(pv::symbolPixmap(QStringLiteral("MenuBarIcon"), 18, ink, ratio));
    m_icon->setIcon(icon);
}

bool MenuBarController::eventFilter(QObject *watched, QEvent *event)
{
    // An application filter also sees the events of other objects, so each branch checks `watched`
    // first.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        applyIcon();
    if (m_window && watched == m_window) {
        const bool dragging = m_popover && m_popover->dropArea()->isTargeted();
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_window->hide();
            return true;
        }
        // Dragging from another application can take activation away from the popover, which must
        // then stay open to receive the drop.
        if (event->type() == QEvent::WindowDeactivate && !dragging)
            m_window->hide();
    }
    return QObject::eventFilter(watched, event);
}

void MenuBarController::makePopover()
{
    auto *window = new PopoverWindow;
    auto *column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    // The window follows its content's size hint, so it grows and shrinks as the popover's
    // sections appear and disappear.
    column->setSizeConstraint(QLayout::SetFixedSize);
    // The thumbnail cache is dereferenced here, so Services must carry one by the first opening.
    m_popover = new MenuBarPopover(m_model, *m_services.thumbnails, m_services.mostUsed, m_services.openSettings, window);
    column->addWidget(m_popover);
    window->installEventFilter(this);
    m_window = window;
}

void MenuBarController::togglePopover()
{
    if (m_window && m_window->isVisible()) {
        m_window->hide();
        return;
    }
    if (!m_window)
        makePopover();
    m_window->adjustSize();
    placePopover();
    m_window->show();
    m_window->raise();
    // The window has to become active for a later WindowDeactivate to close it.
    m_window->activateWindow();
}

void MenuBarController::placePopover()
{
    const QRect iconArea = m_icon ? m_icon->geometry() : QRect();
    const QPoint anchor = iconArea.isValid() ? iconArea.center() : QCursor::pos();
    QScreen *screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // For a 300 by 400 popover in an available area of 1920 by 1040 from (0, 0), an icon with
    // centre x 1800 and top 1048 gives the edge 1044 and the origin (1650, 644). The clamps below
    // move that to (1620, 640).
    const QSize size = m_window->sizeHint();
    if (!screen) {
        m_window->move(anchor);
        return;
    }
    const QRect available = screen->availableGeometry();
    // Below an icon in the top half of the screen, above one in the bottom half; centred on it.
    const bool below = anchor.y() < available.center().y();
    const int edge = iconArea.isValid() ? (below ? iconArea.bottom() + 4 : iconArea.top() - 4) : anchor.y();
    QPoint origin(anchor.x() - size.width() / 2, below ? edge : edge - size.height());
    // QRect::right() is the last pixel inside the area, hence the + 1. The inner max keeps the
    // bounds in order when the popover is larger than the area, which then aligns it to the left
    // or top edge.
    origin.setX(std::clamp(origin.x(), available.left(), std::max(available.left(), available.right() - size.width() + 1)));
    origin.setY(std::clamp(origin.y(), available.top(), std::max(available.top(), available.bottom() - size.height() + 1)));
    m_window->move(origin);
}
