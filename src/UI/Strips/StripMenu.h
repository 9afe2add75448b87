#pragma once

#include <QAbstractButton>
#include <QString>

#include <functional>

class QMenu;

namespace pv {
class Label;
}

/// A glass menu button with a chevron for longer lists (languages, formats): a click pops up a `QMenu` that
/// `fill` populates afresh each time (its actions call the owner's setters). GUI thread; the menu is a child
/// of the button and lives while it shows.
class StripMenu final : public QAbstractButton {
    Q_OBJECT

public:
    StripMenu(const QString &title, std::function<void(QMenu &)> fill, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    /// The open menu, or null.
    QMenu *menu() const { return m_menu; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void popUp();

    std::function<void(QMenu &)> m_fill;
    pv::Label *m_title;
    QMenu *m_menu = nullptr;
};
