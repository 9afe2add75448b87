#pragma once

#include "UI/Shell/ToolStageRegistry.h"

#include <QWidget>

class AppModel;
class PdfPagesModel;

namespace pv {
class SwapHost;
}

/// The page editor's main area: the drop prompt while nothing is listed, the editing grid of the listed
/// PDFs, and once a run has started its progress and result. While it shows files it keeps the editor in
/// step with the list. Its keys act on the editor: Ctrl+A selects every page, Ctrl+R and Ctrl+Shift+R turn,
/// Ctrl+Z and Ctrl+Shift+Z undo and redo, Delete and Backspace delete the selected pages while editing.
/// GUI thread; the models and services outlive it.
class PdfPagesStage final : public QWidget {
    Q_OBJECT

public:
    PdfPagesStage(const ToolStageInputs &inputs, AppModel &app, PdfPagesModel &pages, QWidget *parent = nullptr);

    /// "empty", "editing", "running" or "finished": the screen shown now.
    QString screen() const;
    QWidget *current() const;

private:
    void refresh();
    void addShortcut(const QKeySequence &keys, const QString &name, std::function<void()> action);

    ToolStageInputs m_inputs;
    AppModel &m_app;
    PdfPagesModel &m_pages;
    pv::SwapHost *m_host;
};
