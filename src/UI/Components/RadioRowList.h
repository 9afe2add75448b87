#pragma once

#include "DesignSystem/Kit/Choice.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace pv {
class Button;
class SymbolView;
} // namespace pv

/// A picker's choices as radio rows, one per choice in order, each its title over its subtitle with a check
/// circle at the end, the selected row on the faint accent fill. A click anywhere in a row emits
/// `picked(id)`, the selected row included (a picker that re-applies its choice relies on that); the owner
/// writes its model and hands the selection back with `setSelection`, which moves the check silently. Rows
/// are buttons named "<name>.<id>", read by their titles, reached with Tab. GUI thread.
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

private:
    void refresh();

    QString m_name;
    QList<pv::Choice> m_choices;
    struct Row {
        pv::Button *button;
        pv::SymbolView *check;
    };
    QList<Row> m_rows;
    QString m_selection;
};
