#pragma once

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <optional>

class KeyHint;
class QShortcut;

namespace pv {
class Label;
}

/// The large action button at the trailing end of a strip. Primary: white title on the ember gradient;
/// ghost: the title on glass. With a hint it shows the key chip (hidden in a compact strip row) and answers a
/// shortcut owned by the button, so a hidden or disabled button never fires: Ctrl+Return when primary,
/// Ctrl+. when ghost, whatever the hint's text. Clicks and the shortcut call `action` synchronously.
/// GUI thread.
class MainButton final : public QAbstractButton {
    Q_OBJECT

public:
    enum class Style { primary, ghost };

    struct Spec {
        QString title;
        Style style = Style::primary;
        /// The chip's text; absent: neither chip nor shortcut.
        std::optional<QString> hint = QStringLiteral("⌘↩");
        bool isEnabled = true;
        /// The smaller variant that fills the width offered.
        bool compact = false;
        std::function<void()> action;
    };

    /// "Cancel", ghost, hint "⌘.", enabled: the button that stops a running job.
    static Spec cancel(std::function<void()> action);

    explicit MainButton(Spec spec, QWidget *parent = nullptr);

    const Spec &spec() const { return m_spec; }
    /// Changes the title (and the accessibility label) in place.
    void setTitle(const QString &title);
    /// The key chip, or null without a hint.
    KeyHint *keyHint() const { return m_hint; }
    /// The shortcut, or null without a hint.
    QShortcut *shortcut() const { return m_shortcut; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    double radius() const { return m_spec.compact ? 15 : 18; }
    void readCompact();

    Spec m_spec;
    pv::Label *m_title;
    KeyHint *m_hint = nullptr;
    QShortcut *m_shortcut = nullptr;
};
