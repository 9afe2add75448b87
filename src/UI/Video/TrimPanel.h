#pragma once

#include <QWidget>

class AppModel;
class TrimModel;

namespace pv {
class FormSection;
class Label;
class Segmented;
class SymbolView;
} // namespace pv

/// The trim tool's options panel: "Keep or remove" (the mode, with what it does) and, while something is
/// trimmed, "Export": how the export will be made (an instant copy or a frame-accurate re-encode) as the model
/// predicts it. Every choice writes the model at once; the panel follows the model and the first file.
/// GUI thread; the models outlive it.
class TrimInspector final : public QWidget {
    Q_OBJECT

public:
    TrimInspector(AppModel &app, TrimModel &trim, QWidget *parent = nullptr);

private:
    void refresh();

    AppModel &m_app;
    TrimModel &m_trim;
    pv::Segmented *m_mode;
    pv::Label *m_modeNote;
    pv::FormSection *m_export;
    pv::SymbolView *m_exportSymbol;
    pv::Label *m_exportSentence;
};
