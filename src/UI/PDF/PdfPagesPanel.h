#pragma once

#include <QWidget>

class AppModel;
class LabeledSlider;
class OptionRadioList;
class PdfPagesModel;
class PrimaryActionBar;

namespace pv {
class FormSection;
class Label;
class SwapHost;
} // namespace pv

/// The page editor's options panel. "Save": the output modes as radio rows, each offered only when it can
/// write something (a withheld row says why), and the pages-per-file slider while splitting every N pages.
/// Then the editor's warnings, and at the foot the save bar (or, while writing, the cancel bar), which the
/// page editor's strip suppresses since its own main button does the same. GUI thread; the models outlive it.
class PdfPagesInspector final : public QWidget {
    Q_OBJECT

public:
    PdfPagesInspector(AppModel &app, PdfPagesModel &pages, QWidget *parent = nullptr);

private:
    void refresh();

    AppModel &m_app;
    PdfPagesModel &m_pages;
    OptionRadioList *m_modes;
    LabeledSlider *m_splitEvery;
    pv::FormSection *m_warningSection;
    pv::Label *m_warnings;
    pv::SwapHost *m_bar;
};
