/*
 * Connects the file-manager requests, the HUD and the tray icon, and reports when the process has
 * nothing left to do. The constructor only wires things up; launch() then creates the HUD,
 * installs the tray and reads the requests, in that order. Later requests come in through wake()
 * or drain(). Changes in the HUD, the tray icon or the centre lead to checkIdle(), which weighs
 * all the conditions afresh.
 */
#include "UI/QuickActions/QuickActionsRuntime.h"

#include "App/QuickActions/QuickActionCenter.h"
#include "UI/QuickActions/HUDWindowController.h"
#include "UI/Tray/MenuBarController.h"

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/QuickActions/FileManagerHandoff.h"
#include "App/QuickActions/FileManagerRequestInbox.h"
#include "Platform/Desktop/Desktop.h"

#include <QGuiApplication>
#include <QWidget>

// The initialisers read m_setup because the parameter has been moved from. This relies on m_setup
// being declared before m_inbox and m_handoff, since members are initialised in declaration order.
QuickActionsRuntime::QuickActionsRuntime(AppModel &model, Settings &settings, AppServices &services,
                                         pv::Desktop &desktop, Setup setup, QObject *parent)
    : QObject(parent), m_model(model), m_setup(std::move(setup)),
      m_inbox(std::make_unique<FileManagerRequestInbox>(m_setup.inboxFolder)),
      m_handoff(std::make_unique<FileManagerHandoff>(model, m_inbox.get(), m_setup.activateMainWindow))
{
    QuickActionCenter *center = model.quickActions();
    center->setReveal([&desktop](const QList<QUrl> &files) { desktop.reveal(files); });
    ThumbnailCache *thumbnails = &services.thumbnails();
    // Has to be set before launch() asks the model for its HUD. Connecting faded() inside the
    // factory covers whichever controller it makes.
    model.setQuickActionHudFactory([this, thumbnails](QuickActionCenter &observed) -> std::unique_ptr<QuickActionHud> {
        auto hud = std::make_unique<HUDWindowController>(observed, *thumbnails);
        connect(hud.get(), &HUDWindowController::faded, this, &QuickActionsRuntime::checkIdle);
        return hud;
    });
    ToolUsage *usage = &services.toolUsage();
    m_menuBar = new MenuBarController(model, settings,
                                      {thumbnails, [usage](int limit) { return usage->topTools(limit); },
                                       m_setup.openSettings},
                                      this);
    connect(m_menuBar, &MenuBarController::iconShownChanged, this, &QuickActionsRuntime::checkIdle);
    connect(center, &QuickActionCenter::hudChanged, this, &QuickActionsRuntime::checkIdle);
    // Requests left while the application was in the background are read when it comes forward.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            drain();
    });
}

// Defined here because unique_ptr needs the complete inbox and handoff types to delete them. The
// handoff goes first, being declared last, so its pointer to the inbox stays valid throughout its
// life.
QuickActionsRuntime::~QuickActionsRuntime() = default;

HUDWindowController *QuickActionsRuntime::hud() const
{
    // The cast is unchecked and relies on the HUD having come from the factory set in the
    // constructor. A null HUD stays null.
    return static_cast<HUDWindowController *>(m_model.quickActionHud());
}

QuickActionsRuntime::Launch QuickActionsRuntime::launch(const QStringList &requestIDs)
{
    m_model.ensureQuickActionHUD();
    m_menuBar->install();
    QList<FileManagerHandoff::Route> routes = m_handoff->drainPending();
    for (const QString &id : requestIDs)
        routes.append(m_handoff->handleURL(FileManagerService::wakeUpURL(id)));
    Launch launch;
    for (const FileManagerHandoff::Route &route : routes) {
        // The flags add up over the routes: one runAction and one openEditor set both, and routes
        // of other kinds set neither.
        launch.ranInBackground |= route.kind == FileManagerHandoff::Route::Kind::runAction;
        launch.openedEditor |= route.kind == FileManagerHandoff::Route::Kind::openEditor;
    }
    return launch;
}

void QuickActionsRuntime::wake(const QString &id)
{
    m_handoff->handleURL(FileManagerService::wakeUpURL(id));
    drain();
}

void QuickActionsRuntime::drain()
{
    m_handoff->drainPending();
}

void QuickActionsRuntime::checkIdle()
{
    const HUDWindowController *controller = hud();
    // A window that is still fading out is visible and so not hidden; faded() brings the check
    // back once it is gone.
    const bool hudHidden = !controller || !controller->window() || !controller->window()->isVisible();
    // An empty windowsHidden callback means the signal is not sent. Nothing records that it was
    // sent, so it can be emitted again at a later change.
    if (hudHidden && m_model.quickActions()->isIdle() && !m_menuBar->isIconShown() && m_setup.windowsHidden
        && m_setup.windowsHidden())
        Q_EMIT idleInBackground();
}
