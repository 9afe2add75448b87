#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

namespace pv {
class Label;
class SymbolView;
} // namespace pv

/// One selectable tile of a `PresetTiles` row.
struct PresetTile {
    QString id; ///< unique within the row; what a selection names
    QString symbol;
    QString title;
    QString detail;
    bool operator==(const PresetTile &) const = default;
};

/// A row of preset tiles (symbol, title, one-line detail), 6 px apart; the tile whose id equals the selection
/// is drawn selected (an id matching no tile selects none). A click emits `selected(id)`; the owner writes its
/// model and hands the new selection back with `setSelection`. Disabled, the row ignores clicks but looks the
/// same. In a compact strip row the tiles show only their symbols. GUI thread.
class PresetTiles final : public QWidget {
    Q_OBJECT

public:
    PresetTiles(QList<PresetTile> tiles, QString selection, bool isEnabled = true, QWidget *parent = nullptr);

    const QString &selection() const { return m_selection; }
    /// Silent: emits nothing.
    void setSelection(const QString &id);
    void setTilesEnabled(bool isEnabled);
    bool tilesEnabled() const { return m_isEnabled; }

Q_SIGNALS:
    void selected(const QString &id);

private:
    class Tile;

    QList<Tile *> m_tiles;
    QString m_selection;
    bool m_isEnabled;
};
