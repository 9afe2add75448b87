#pragma once

#include "DesignSystem/Kit/GlassFrame.h"
#include "Model/ToolSearch.h"

#include <QList>
#include <QPoint>
#include <QString>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class SearchResultRow;
class ShellContext;

/// The keyboard-driven tool finder that floats over the window: a search field bound to the context's query,
/// the matching tools in up to three titled sections with one highlighted row across them, and a footer of
/// key hints. Up and Down move the highlight without wrapping, the pointer moving into a row highlights it
/// (rows appearing under a resting pointer do not), Return or a click opens a tool (closing the panel
/// first), Escape closes it and keeps the query. The host builds it while the search is presented and
/// drops it after. GUI thread; the context must outlive the panel.
class SearchPanel final : public pv::GlassFrame {
    Q_OBJECT

public:
    static constexpr int panelWidth = 620;
    static constexpr int maxListHeight = 440;

    /// One titled run of rows; `offset` is the flat index of its first row.
    struct Section {
        QString title;
        QList<ToolSearch::Result> results;
        int offset = 0;
        bool operator==(const Section &) const = default;
    };

    /// The sections `groups` is shown in: "Best match", "For this file" or "Also for this file", then
    /// "Other files" (some file is loaded) or "More tools"; empty ones are left out.
    static QList<Section> sections(const ToolSearch::Groups &groups, bool hasFiles);
    /// The highlight after Down (`step` 1) or Up (`step` −1) over `count` rows: it stops at either end.
    static int moved(int selection, int step, int count);
    /// The text shown when nothing matches `query`.
    static QString noMatchText(const QString &query);

    explicit SearchPanel(ShellContext &context, QWidget *parent = nullptr);

    int selection() const { return m_selection; }
    /// The flat list the highlight runs over, as last shown.
    const QList<ToolSearch::Result> &results() const { return m_all; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void setSelection(int selection);
    void pointerMovedOver(int flat, QPoint global);
    void openSelected();
    void open(Tool tool);

    ShellContext &m_context;
    QLineEdit *m_field;
    QScrollArea *m_scroll;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QList<ToolSearch::Result> m_all;
    QList<SearchResultRow *> m_rows;
    QString m_shownQuery;
    int m_selection = 0;
    /// Where the pointer was at its last move seen, in global coordinates; where it rested when the panel was built.
    QPoint m_pointer;
    /// The flat index of the row the pointer last moved into, −1 outside the rows.
    int m_pointerRow = -1;
};
