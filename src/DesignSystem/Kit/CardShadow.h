#pragma once

#include "DesignSystem/Glass.h"

#include <QPointer>
#include <QWidget>

class QEvent;

namespace pv {

/// The soft shadow under a glass card, which cannot paint outside its own rect: a widget that takes no
/// clicks, lying in `host` (an ancestor of the card that holds the whole shadow) stacked under `branch`
/// (the host's child that is or holds the card). It never changes parent and watches nothing: its
/// `ShadowCaster` places it as the card tells it, and makes a new one where the card now needs another host.
/// Paints a piece of the shadow kept in `QPixmapCache`. GUI thread.
class CardShadow final : public QWidget {
    Q_OBJECT

public:
    /// Where `card`'s shadow lies: the nearest ancestor holding all of it that the window shows (a container
    /// fitted closely around its card, such as an editor's inset frame, would cut it off in a straight line),
    /// never past a scroll area's viewport, and the host's child that is or holds the card.
    struct Place {
        QWidget *host = nullptr;
        QWidget *branch = nullptr;
    };
    static Place placeFor(QWidget &card);

    CardShadow(QWidget &card, const Place &place, const GlassSpec &spec);

    /// Follows the card's geometry, visibility and stacking; `branch` as `placeFor` gives it now.
    void follow(QWidget &branch);
    /// Where the shadow lies in its host now.
    QRect areaNow() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_card;
    GlassSpec m_spec;
};

/// What a card keeps to cast its shadow: hand it each of the card's events (from the card's `event()`). From
/// the card's first show it keeps a `CardShadow` where the card's layout leaves room for it (a card laid out
/// afresh may need another host: the old shadow is deleted and a new one made there), and deletes it with
/// itself.
class ShadowCaster {
public:
    explicit ShadowCaster(const GlassSpec &spec) : m_spec(spec) {}
    ~ShadowCaster();
    ShadowCaster(const ShadowCaster &) = delete;
    ShadowCaster &operator=(const ShadowCaster &) = delete;

    void cardEvent(QWidget &card, const QEvent &event);
    CardShadow *shadow() const { return m_shadow; }

private:
    void place(QWidget &card);

    GlassSpec m_spec;
    QPointer<CardShadow> m_shadow;
    bool m_cast = false;
    bool m_placeQueued = false;
};

} // namespace pv
