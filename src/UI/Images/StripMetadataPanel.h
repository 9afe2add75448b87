#pragma once

#include <QWidget>

class AppModel;
class StripMetadataModel;

namespace pv {
class Label;
class Segmented;
} // namespace pv

/// The metadata removal tool's options panel: "Remove", the two scopes and the chosen scope's caption. The
/// picker writes the model at once. GUI thread; the models outlive it.
class StripMetadataInspector final : public QWidget {
    Q_OBJECT

public:
    StripMetadataInspector(AppModel &app, StripMetadataModel &strip, QWidget *parent = nullptr);

private:
    void refresh();

    StripMetadataModel &m_strip;
    pv::Segmented *m_scope;
    pv::Label *m_caption;
};
