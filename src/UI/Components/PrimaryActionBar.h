#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include <QPushButton>

namespace pv {
class Label;
}

/// Whether the action bars of a subtree draw (`pv::env::actionPlacement`, an int of this): a container that
/// has its own main button writes `suppressed` around them.
enum class ActionPlacement { inline_, suppressed };

/// A full-width bar for the foot of a panel: an optional status line above one large button that starts the
/// panel's work (prominent: Ctrl+Return, only while enabled) or stops it (cancel: Ctrl+., always enabled).
/// The shortcuts belong to the button. Under `suppressed` the bar takes no space and neither its button nor
/// its shortcut exists. The placement is read when the bar gets its parent and whenever a container writes
/// it. GUI thread.
class PrimaryActionBar final : public QWidget {
    Q_OBJECT

public:
    enum class Kind { prominent, cancel };

    struct Spec {
        QString title;
        std::optional<QString> subtitle;
        Kind kind = Kind::prominent;
        /// Consulted by the prominent kind only.
        bool isEnabled = true;
        std::function<void()> action;
    };

    explicit PrimaryActionBar(Spec spec, QWidget *parent = nullptr);

    void setSubtitle(const std::optional<QString> &subtitle);
    void setActionEnabled(bool isEnabled);
    /// The button, or null while the bar is suppressed.
    QPushButton *button() const { return m_button; }
    ActionPlacement placement() const { return m_placement; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    ActionPlacement placementHere() const;
    void readPlacement();
    void build();
    void refresh();

    Spec m_spec;
    ActionPlacement m_placement = ActionPlacement::inline_;
    bool m_hiddenBySuppression = false;
    pv::Label *m_subtitle;
    QPointer<QPushButton> m_button;
};
