/*
 * Shows presets as a row of tiles, each blending its fill and border between a glass and an ember
 * look. A click emits selected(id) while the row is enabled and leaves the tiles as they are. The
 * owner answers with setSelection, which tells every tile whether its id matches; the tile then
 * checks itself and animates m_selection, which paintEvent reads. Compactness takes a separate
 * path: each tile reads the strip's flag itself and drops its texts, keeping the symbol.
 */
#include "UI/Strips/PresetTiles.h"

#include "UI/Strips/StripCompact.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Kit/Button.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double tileRadius = 13;

} // namespace

// One tile: paints its own fill and border, animated between the glass and the selected look.
class PresetTiles::Tile final : public pv::Button {
public:
    Tile(const PresetTile &tile, QWidget *parent) : pv::Button(parent), m_id(tile.id), m_animator(new pv::Animator(this))
    {
        setObjectName(QStringLiteral("presetTiles.") + tile.id);
        setCheckable(true);
        // The tiles of a row are one choice: a screen reader reads them as radio buttons.
        setExclusiveChoice(true);
        setFixedHeight(44);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Tooltip and accessible name both carry title and detail, so neither is lost when a
        // compact row hides the texts.
        pv::setPlainToolTip(this, QStringLiteral("%1 · %2").arg(tile.title, tile.detail));
        setAccessibleName(QStringLiteral("%1, %2").arg(tile.title, tile.detail));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(8);
        m_symbol = new pv::SymbolView(tile.symbol, 15, Palette::fg2, this);
        // A fixed box makes every title start 36 px from the tile's edge (12 margin, 16 symbol, 8
        // spacing), whatever the symbol's own width.
        m_symbol->setFixedWidth(16);
        row->addWidget(m_symbol);
        m_texts = new QWidget(this);
        // A press on the texts has to reach the tile beneath them.
        m_texts->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *stack = new QVBoxLayout(m_texts);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        auto *title = new pv::Label(tile.title, pv::TypeToken::smallStrong, m_texts);
        title->setObjectName(QStringLiteral("presetTiles.title"));
        title->setColor(Palette::fg);
        auto *detail = new pv::Label(tile.detail, pv::TypeToken::caption, m_texts);
        detail->setObjectName(QStringLiteral("presetTiles.detail"));
        detail->setColor(Palette::fg2);
        stack->addWidget(title);
        stack->addWidget(detail);
        row->addWidget(m_texts);
    }

    const QString &id() const { return m_id; }

    void setSelected(bool selected)
    {
        setChecked(selected);
        // The symbol changes colour at once; only the fill and border follow the animation.
        m_symbol->setColor(selected ? Palette::ember : Palette::fg2);
        m_animator->animate(QStringLiteral("selected"), selected ? 1.0 : 0.0, pv::Motion::snappy,
                            [this](const QVariant &value) {
                                m_selection = value.toDouble();
                                update();
                            });
    }

    // The layout gives hidden texts neither room nor spacing, so a compact tile is 40 px wide: 12
    // + 16 + 12.
    void setCompact(bool compact) { m_texts->setVisible(!compact); }

    QSize sizeHint() const override { return {layout()->sizeHint().width(), 44}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Selection follows the owner's model, never the click itself.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        // m_selection is the share of the second colour: 0 gives the glass look, 1 the ember one.
        const auto mix = [this](const pv::Dyn &from, const pv::Dyn &to) {
            return pv::mixed(pv::color(this, from), pv::color(this, to), m_selection);
        };
        painter.fillPath(pv::shape::rounded(box, tileRadius), mix(Palette::glass2, Palette::emberFill));
        const double width = 0.5 + m_selection;
        painter.setPen(QPen(mix(Palette::glassLine, Palette::ember), width));
        // The pen lies half on each side of its path. Fully selected, the border is 1.5 px wide,
        // so the path moves in by 0.75 and its radius drops from 13 to 12.25; the border's outer
        // edge then stays on the tile's outline.
        const double inset = width / 2;
        painter.drawPath(pv::shape::rounded(box.adjusted(inset, inset, -inset, -inset), tileRadius - inset));
        if (hasFocus()) {
            painter.setPen(QPen(Palette::accent, 2));
            painter.drawPath(pv::shape::rounded(box.adjusted(2, 2, -2, -2), tileRadius - 2));
        }
    }

    bool hitButton(const QPoint &pos) const override
    {
        // Uses the same outline as the fill, so clicks in the cut-off corners are not taken.
        return pv::shape::rounded(QRectF(rect()), tileRadius).contains(QPointF(pos));
    }

    bool event(QEvent *event) override
    {
        // The flag is read before the first show and again on each environment change, so a tile
        // keeps up when its strip turns compact or full.
        if (event->type() == QEvent::Polish || event->type() == pv::env::changeEvent())
            setCompact(StripCompact::at(this));
        return pv::Button::event(event);
    }

private:
    QString m_id;
    pv::Animator *m_animator;
    pv::SymbolView *m_symbol;
    QWidget *m_texts;
    double m_selection = 0;
};

PresetTiles::PresetTiles(QList<PresetTile> tiles, QString selection, bool isEnabled, QWidget *parent)
    : QWidget(parent), m_selection(std::move(selection)), m_isEnabled(isEnabled)
{
    setObjectName(QStringLiteral("presetTiles"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (const PresetTile &tile : tiles) {
        auto *button = new Tile(tile, this);
        m_tiles.append(button);
        row->addWidget(button);
        const QString id = tile.id;
        connect(button, &QAbstractButton::clicked, this, [this, id] {
            // Read at the moment of the click, so setTilesEnabled takes effect without
            // reconnecting. The tile itself stays enabled and can still take focus.
            if (m_isEnabled)
                Q_EMIT selected(id);
        });
    }
    // Goes through the same path as a later change, so check state, symbol colour and animation
    // agree from the start. It emits no signal.
    setSelection(m_selection);
}

void PresetTiles::setSelection(const QString &id)
{
    m_selection = id;
    // The tiles that do not match are told as well, which clears the old choice. An id that no
    // tile has leaves the row without a selection.
    for (Tile *tile : m_tiles)
        tile->setSelected(tile->id() == id);
}

// Gates only the selected signal: nothing is repainted, and setSelection still moves the choice
// while the row is disabled.
void PresetTiles::setTilesEnabled(bool isEnabled) { m_isEnabled = isEnabled; }
