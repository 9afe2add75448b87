#pragma once

#include "DesignSystem/Glass.h"

#include <QPointer>
#include <QWidget>

class QEvent;

namespace pv {

/// The soft shadow under a glass card, which cannot paint outside its own rect: a widget that takes no
/// clicks, made at the card's first show in the nearest ancestor that holds the whole shadow (never past a
/// scroll area's viewport) and stacked under the card's branch there. It stays in that widget for good and
/// watches nothing: the card hands it its own events (`cardEvent`), and a card hosted above its parent also
/// on each paint, where a move of a widget between the two first shows. Its `ShadowCaster` deletes it with
/// the card. Paints a piece of the shadow kept in `QPixmapCache`. GUI thread.
class CardShadow final : public QWidget {
    Q_OBJECT

public:
    /// Casts `card`'s shadow (none when `spec` casts none or the card has no parent yet).
    static CardShadow *cast(QWidget &card, const GlassSpec &spec);

    /// Follows `card`'s move, resize, show, hide, raise or paint.
    void cardEvent(const QEvent &event);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CardShadow(QWidget &card, QWidget &host, QWidget &branch, const GlassSpec &spec);

    /// Where the shadow lies in its host now.
    QRect placeNow() const;
    void follow();

    QPointer<QWidget> m_card;
    QPointer<QWidget> m_branch; // the host's child that is or holds the card
    GlassSpec m_spec;
    bool m_followQueued = false;
};

/// What a card keeps to cast its shadow: hand it each of the card's events (from the card's `event()`). It
/// casts the shadow at the card's first show, when the card is laid out in its window, and deletes it with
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
    GlassSpec m_spec;
    QPointer<CardShadow> m_shadow;
    bool m_cast = false;
};

} // namespace pv
