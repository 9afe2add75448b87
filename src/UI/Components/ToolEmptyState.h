#pragma once

#include "Model/Tool.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace pv {
class Label;
class SymbolView;
} // namespace pv

/// Fills a tool's main area while no file is loaded: the tool's symbol, the prompt, a line offering the Open
/// panel, the accepted formats and, for folder scans, a folder button. With `onChoose`, a click anywhere in
/// the area (its 32-px margin included) calls it once. It takes no drop itself: the window tells it to show
/// the drop-target look. GUI thread.
class ToolEmptyState final : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxContentWidth = 520;
    static constexpr int margin = 32;

    struct Spec {
        Tool tool;
        QString prompt;
        std::optional<QString> formats;
        /// Opens the Open panel; absent removes the link and the click-anywhere behaviour.
        std::function<void()> onChoose;
        /// Opens the folder-scan panel; absent hides the folder button.
        std::function<void()> onChooseFolder;
    };

    explicit ToolEmptyState(Spec spec, QWidget *parent = nullptr);

    /// Whether a drag the tool can take is over the window: the symbol turns to the accent.
    void setDropTarget(bool isDropTarget);
    bool isDropTarget() const { return m_dropTarget; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Spec m_spec;
    bool m_dropTarget = false;
    bool m_pressed = false;
    pv::SymbolView *m_icon;
};
