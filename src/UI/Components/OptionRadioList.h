#pragma once

#include "DesignSystem/Kit/Choice.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace pv {
class Button;
class SymbolView;
} // namespace pv

/// The cases of an option enumeration as radio rows, one per choice in order, marked by their stable ids.
/// A click anywhere in another row emits `selectionChanged(id)`; a click on the selected row emits nothing;
/// `setSelection` (the owner's model changed) moves the check silently. No hover look. GUI thread.
class OptionRadioList final : public QWidget {
    Q_OBJECT

public:
    explicit OptionRadioList(const QList<pv::Choice> &choices, QWidget *parent = nullptr);

    void setSelection(const QString &id);
    const QString &selection() const { return m_selection; }
    /// The row of `id` (object name "optionRadioList.<id>"), or null.
    pv::Button *row(const QString &id) const;

Q_SIGNALS:
    void selectionChanged(const QString &id);

private:
    void refresh();

    QList<pv::Choice> m_choices;
    struct Row {
        pv::Button *button;
        pv::SymbolView *check;
    };
    QList<Row> m_rows;
    QString m_selection;
};
