/*
 * Builds the window's views around the application model and wires the two together. Drag events
 * go from the drop delegate to the model first, and come back through its dragChanged signal to
 * the overlay and the column. The strip's visibility is likewise worked out from current state
 * whenever the strip or the run state changes. Construction order matters: the contexts come
 * before the views that take them by reference, and the initial state is read by hand, because
 * signals report only later changes.
 */
#include "UI/Shell/MainWindow.h"

#include "UI/Bindings/AppShellContext.h"
#include "UI/Bindings/AppStageContext.h"
#include "UI/Bindings/AppStripContext.h"
#include "UI/Bindings/DragBinding.h"
#include "UI/Components/PasswordPrompter.h"
#include "UI/Shell/AmbientBackground.h"
#include "UI/Shell/DropOverlay.h"
#include "UI/Shell/FileManagerTipBanner.h"
#include "UI/Shell/FloatingSidebar.h"
#include "UI/Shell/MainColumn.h"
#include "UI/Shell/RootSplitView.h"
#include "UI/Shell/StageContainer.h"
#include "UI/Shell/ToolScreens.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Shell/TopBar.h"
#include "UI/Shell/WindowDropDelegate.h"
#include "UI/Stage/StageServices.h"

#include "App/AppModel.h"
#include "App/AppServices.h"

#include <QGuiApplication>

MainWindow::MainWindow(AppModel &model, AppServices &services, pv::Desktop &desktop, QWidget *parent)
    : QMainWindow(parent), m_model(model), m_services(services), m_stages(std::make_unique<ToolStageRegistry>()),
      m_shell(new AppShellContext(model, services, this)), m_stage(new AppStageContext(model, this)),
      m_strip(new AppStripContext(model, services.requirements(), desktop, this))
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Pellovane"));
    resize(defaultWidth, defaultHeight);

    // The PDF tools ask for passwords over this window; the prompt goes with it.
    m_passwords = std::make_unique<PasswordPrompter>(this);
    // The model gets a plain pointer while the window keeps ownership, so the destructor has to
    // take it back.
    model.setPdfUnlockPrompt(m_passwords.get());
    model.setHelperPrograms(services.helperPrograms());

    auto *backdrop = new AmbientBackground(m_washes, services.thumbnails());
    const StageServices stageServices{desktop, services.thumbnails(), services.waveforms()};
    // Each family registers its tools' own screens before the views that look them up are built.
    ToolScreens::registerAll(*m_stages, m_strips, model, services, m_undo);
    auto *topBar = new TopBar(*m_shell, stageServices);
    m_stageContainer = new StageContainer(*m_shell, *m_stage, *m_strip, stageServices, *m_stages);
    auto *strip = new ToolStrip(*m_strip, m_strips);
    m_overlay = new DropOverlay(services.thumbnails());
    // The top bar, stage container, strip and overlay are created without a parent; the column
    // adopts them here.
    m_column = new MainColumn(topBar, m_stageContainer, strip, m_overlay);
    auto *sidebar = new FloatingSidebar(*m_shell);
    m_root = new RootSplitView(*m_shell, backdrop, m_column, sidebar, this);
    setCentralWidget(m_root);
    // These callbacks capture the model and not the window, which holds because the model must
    // outlive the window.
    m_root->setTipBanner(new FileManagerTipBanner([&model] { model.enableFileManagerIntegration(); },
                                                  [&model] { model.dismissFileManagerTip(); }));
    connect(&model, &AppModel::showFileManagerTipChanged, m_root,
            [this] { m_root->setTipShown(m_model.showFileManagerTip()); });
    m_root->setTipShown(model.showFileManagerTip());

    auto *drops = new WindowDropDelegate(this);
    // The overlay is not told directly: the model records the drag, and followDrag() shows what
    // the model then holds.
    connect(drops, &WindowDropDelegate::dragEntered, this,
            [this](const DragClassification &summary, const QList<QUrl> &previews) {
                m_model.updateDrag(DragBinding::dragInfo(summary, previews));
            });
    connect(drops, &WindowDropDelegate::dragEnded, &model, &AppModel::endDrag);
    connect(drops, &WindowDropDelegate::filesDropped, this,
            [this](const QList<QUrl> &urls) { m_model.receiveLater(urls, false); });
    connect(&model, &AppModel::dragChanged, this, &MainWindow::followDrag);

    auto followFirstFile = [this, backdrop] {
        backdrop->setFile(m_model.files().isEmpty() ? std::nullopt : std::optional(m_model.files().first()));
    };
    // The backdrop is the connection's context object, so the lambda that captures it can't run
    // after it has been destroyed. With no files it is given an empty optional.
    connect(&model, &AppModel::filesChanged, backdrop, followFirstFile);
    followFirstFile();

    // Visibility depends on the strip's state and on the run state, so both signals lead to the
    // same method. Extra calls cost little, since the column returns early when nothing has
    // changed.
    connect(m_strip, &StripContext::changed, this, &MainWindow::refreshStrip);
    connect(m_shell, &ShellContext::runStateChanged, this, &MainWindow::refreshStrip);
    refreshStrip();

    // A model file added or removed while the program runs counts when the user comes back to the window:
    // the look and the model's answer run off the GUI thread, and a changed answer rebuilds what depends on it.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            m_services.recheckLanguageModel();
    });
    // Forwarding the answer as the strip's own change signal also runs refreshStrip() through the
    // connection above; the second connection does the same for the sidebar's listeners.
    connect(&services.intelligenceBackend(), &LanguageModelGateBackend::answered, m_strip, &StripContext::changed);
    connect(&services.intelligenceBackend(), &LanguageModelGateBackend::answered, m_shell,
            &ShellContext::sidebarChanged);

    // The starting value is taken from the model, so a run that finished before this window
    // existed is not counted as a new one.
    m_anyRunFinished = model.anyRunFinished();
    connect(&model, &AppModel::anyRunFinishedChanged, this, &MainWindow::followRunFinished);
}

MainWindow::~MainWindow()
{
    // The model lives on after the window. The prompter is destroyed after this body has run, so
    // the model's pointer must be cleared first or it would dangle.
    m_model.setPdfUnlockPrompt(nullptr);
}

// Both conditions must hold: the strip has something to show for its context, and the stage is
// showing the selected tool's own screen.
void MainWindow::refreshStrip()
{
    const QString toolId = m_model.selectedToolID();
    m_column->setStripShown(ToolStrip::isVisible(*m_strip) && m_stageContainer->showsToolScreen(toolId));
}

void MainWindow::followDrag()
{
    const std::optional<DragInfo> &drag = m_model.drag();
    // The overlay gets its content before the column brings it up, so it does not appear with the
    // previous drag's content. When the drag ends, the content is left as it is while the overlay
    // goes away.
    if (drag)
        m_overlay->setDrag(DragBinding::overlayDrag(*drag));
    m_column->setDragging(drag.has_value());
}

void MainWindow::followRunFinished()
{
    // Once per change to "some run has finished", never while it stays so.
    const bool finished = m_model.anyRunFinished();
    // Only the step from false to true counts. Starting from false, the values true, false, true
    // note two jobs, while a repeated true notes nothing, because the last value is kept below.
    if (finished && !m_anyRunFinished)
        m_model.noteSuccessfulJob();
    m_anyRunFinished = finished;
}
