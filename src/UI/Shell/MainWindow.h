#pragma once

#include "UI/Strips/ToolStrip.h"

#include "App/Previews/AmbientWash.h"

#include <QMainWindow>
#include <QUndoStack>

#include <memory>

class AppModel;
class AppServices;
class AppShellContext;
class AppStageContext;
class AppStripContext;
class MainColumn;
class PasswordPrompter;
class RootSplitView;
class StageContainer;
class ToolStageRegistry;

namespace pv {
class Desktop;
}

/// The application's one main window, named "main": the root view over the application model, with the
/// window-wide drop target and the model's drag shown by the main column's overlay. It builds the views'
/// bindings to the model and owns them. GUI thread; the model, the services and the desktop must outlive it.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int defaultWidth = 1240;
    static constexpr int defaultHeight = 780;

    MainWindow(AppModel &model, AppServices &services, pv::Desktop &desktop, QWidget *parent = nullptr);
    ~MainWindow() override;

    RootSplitView *root() const { return m_root; }
    MainColumn *mainColumn() const { return m_column; }
    /// The window's undo stack (the caption editor's edits).
    QUndoStack &undoStack() { return m_undo; }

private:
    void refreshStrip();
    void followDrag();
    void followRunFinished();

    AppModel &m_model;
    AppServices &m_services;
    AmbientWash m_washes;
    ToolStripRegistry m_strips;
    std::unique_ptr<ToolStageRegistry> m_stages;
    std::unique_ptr<PasswordPrompter> m_passwords;
    AppShellContext *m_shell;
    AppStageContext *m_stage;
    AppStripContext *m_strip;
    StageContainer *m_stageContainer = nullptr;
    MainColumn *m_column = nullptr;
    RootSplitView *m_root = nullptr;
    class DropOverlay *m_overlay = nullptr;
    bool m_anyRunFinished = false;
    /// The caption editor's edits, undone and redone over the window.
    QUndoStack m_undo;
};
