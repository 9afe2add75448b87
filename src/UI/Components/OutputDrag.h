#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

namespace pv {
class Desktop;
} // namespace pv

/// Lets a view hand an output file out of the window: a left press and a move past the platform's drag
/// distance give the file under the press to the desktop's drag, with the picture of that part of the view
/// under the pointer. The view keeps every other use of the mouse. GUI thread; the desktop outlives it, and
/// it goes with the view.
class OutputDrag final : public QObject {
    Q_OBJECT

public:
    /// What a drag from a point carries: the file, and the part of the view whose picture goes with it.
    struct Source {
        QUrl file;
        QRect area;
    };
    /// What a press at a point (in the view's coordinates) would drag; nothing where there is no output.
    using Locate = std::function<std::optional<Source>(const QPoint &)>;

    OutputDrag(pv::Desktop &desktop, QWidget *view, Locate locate);

    /// Makes the whole of `view` drag `file`.
    static OutputDrag *wholeView(pv::Desktop &desktop, QWidget *view, QUrl file);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    pv::Desktop &m_desktop;
    QWidget *m_view;
    Locate m_locate;
    std::optional<QPoint> m_pressAt;
};
