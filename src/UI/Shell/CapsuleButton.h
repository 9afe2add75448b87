#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

/// The one look the top bar's pills, badge and buttons share: 32 high, 14 of horizontal padding, 8 between
/// icon and text, text in `smallStrong`, on a glass capsule without shadow.
namespace Capsule {

inline constexpr int height = 32;
inline constexpr int padding = 14;
inline constexpr int spacing = 8;

/// Gives `owner` its content row: the capsule's padding and spacing, items vertically centred.
QHBoxLayout *addRow(QWidget *owner);
/// Adds a symbol of `px` in `fg`, then `title` in `smallStrong` and `fg`, to `owner`'s row; the title label is
/// named `titleName`.
void addSymbolAndTitle(QWidget *owner, const std::optional<QString> &symbol, int px, const QString &title,
                       const QString &titleName);
/// Paints `owner`'s whole rect as the glass capsule.
void paint(QWidget *owner);

} // namespace Capsule

/// A capsule that only shows something (a status, a batch summary, a badge) and reads as one accessibility
/// element (give it an accessible name). Fill its `Capsule::addRow` row with labels and symbols, which take no
/// clicks. GUI thread.
class CapsulePill : public QWidget {
    Q_OBJECT

public:
    explicit CapsulePill(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// The top bar's button: an optional symbol and a title on the glass capsule, the whole capsule its hit area.
/// A click runs `action`. The caller names it and gives its help text. GUI thread.
class CapsuleButton : public QAbstractButton {
    Q_OBJECT

public:
    CapsuleButton(const QString &title, const std::optional<QString> &symbol, std::function<void()> action,
                  QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
