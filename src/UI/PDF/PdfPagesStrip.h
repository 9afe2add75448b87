#pragma once

#include <QWidget>

class AppModel;
class PdfPagesModel;
class StripContext;

namespace pv {
class SwapHost;
}

/// The page editor's strip. Idle: what is selected (left out in a compact strip), the page actions Rotate,
/// Extract and Delete (the last two need a selection: dimmed, deaf to clicks and saying so in their help
/// until there is one), how many pages and PDFs a run writes, the options panel, and the main button that
/// writes them (Ctrl+Return). While writing: the percentage, the count and Cancel (Ctrl+.). Once a run ends
/// the strip dispatcher shows the batch-done strip instead. GUI thread; the models outlive it.
class PdfPagesStrip final : public QWidget {
    Q_OBJECT

public:
    PdfPagesStrip(StripContext &context, AppModel &app, PdfPagesModel &pages, QWidget *parent = nullptr);

private:
    void refresh();

    AppModel &m_app;
    PdfPagesModel &m_pages;
    pv::SwapHost *m_host;
};
