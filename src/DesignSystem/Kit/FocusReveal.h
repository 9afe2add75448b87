#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace pv {

/// Keeps the widget with the keyboard focus in sight inside `scope`: whenever a widget in it takes the focus,
/// however it came (Tab, a click, a screen reader's focus action), every scroll area between the two scrolls
/// it into view, the innermost first. A focus taken by a press waits for the release, so the click lands where
/// it was aimed before anything moves. GUI thread; a child of `scope`.
class FocusReveal final : public QObject {
    Q_OBJECT

public:
    explicit FocusReveal(QWidget *scope);

    /// Scrolls every scroll area between `widget` and `scope` (innermost first) so that `widget` is in view.
    static void reveal(QWidget *widget, const QWidget *scope);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focused(QWidget *widget);

    QWidget *m_scope;
    /// Took the focus with a button held; revealed once it is released.
    QPointer<QWidget> m_pressed;
};

} // namespace pv
