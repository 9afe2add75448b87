#pragma once

#include "DesignSystem/Kit/Choice.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace pv {
class Button;
class Label;
class SymbolView;
} // namespace pv

/// A picker's choices as radio rows, one per choice in order, each its title over its subtitle with a check
/// circle at the end, the selected row on the faint accent fill. A click anywhere in a row emits
/// `picked(id)`, the selected row included (a picker that re-applies its choice relies on that); the owner
/// writes its model and hands the selection back with `setSelection`, which moves the check silently. Rows
/// are buttons named "<name>.<id>", read as radio buttons by their titles, reached with Tab; a screen reader's
/// action on a row picks it as a click does. GUI thread.
class RadioRowList : public QWidget {
    Q_OBJECT

public:
    explicit RadioRowList(const QList<pv::Choice> &choices, QWidget *parent = nullptr,
                          const QString &name = QStringLiteral("radioRowList"));

    void setSelection(const QString &id);
    const QString &selection() const { return m_selection; }
    /// The row of `id`, or null.
    pv::Button *row(const QString &id) const;

Q_SIGNALS:
    void picked(const QString &id);

protected:
    /// Offers or withholds the row of `id`. A withheld row is drawn at half opacity, takes no clicks or focus,
    /// never shows the check (also when its id is the selection) and reads `reason` in place of its subtitle
    /// when one is given.
    void setRowEnabled(const QString &id, bool enabled, const std::optional<QString> &reason = std::nullopt);

private:
    void refresh();
    bool isChecked(qsizetype index) const;

    QString m_name;
    QList<pv::Choice> m_choices;
    struct Row {
        pv::Button *button;
        pv::SymbolView *check;
        pv::Label *subtitle;
        bool enabled = true;
    };
    QList<Row> m_rows;
    QString m_selection;
};
