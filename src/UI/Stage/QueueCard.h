#pragma once

#include "UI/Stage/QueueTypes.h"
#include "UI/Stage/StageServices.h"

#include "DesignSystem/Kit/GlassFrame.h"

#include <QUuid>

#include <functional>

class QHBoxLayout;
class QListView;
class QueueModel;

/// A batch on a glass card: the figures, a column header and one painted row per file (thumbnail, name and
/// facts, size before, size after, and waiting / progress / done / failed). A failed row carries an error line
/// with "Copy details", which puts the four-line failure report on the clipboard. While `onRemove` is given, a
/// row that is not running offers "Remove from the list" in its context menu. Rows are a list view over
/// `QueueModel`, so thousands of files stay cheap. GUI thread; the services outlive the card.
class QueueCard final : public pv::GlassFrame {
    Q_OBJECT

public:
    struct Spec {
        QList<QueueFigure> figures;
        QList<QueueRow> rows;
        std::function<void(const QUuid &)> onRemove; ///< absent: no row can be removed
        QString failureVerb;
        QString toolName;
    };

    QueueCard(StageServices services, Spec spec, QWidget *parent = nullptr);

    void setFigures(const QList<QueueFigure> &figures);
    void setRows(const QList<QueueRow> &rows);
    void setRow(int index, const QueueRow &row);
    void setOnRemove(std::function<void(const QUuid &)> onRemove);

    const QList<QueueFigure> &figures() const { return m_spec.figures; }
    QueueModel *model() const { return m_model; }
    QListView *view() const { return m_view; }
    /// The failure report "Copy details" copies for the row at `index` (empty unless it failed).
    QString failureReport(int index) const;
    /// Copies the failure report of the row at `index`, as its error line's button does.
    void copyDetails(int index);
    /// Where the "Copy details" button of the failed row at `index` lies in the list's viewport (empty
    /// unless the row failed).
    QRect detailsButtonRect(int index) const;
    /// Whether the row at `index` may be removed now (a remove action and a row that is not running).
    bool canRemove(int index) const;

private:
    class Delegate;
    void rebuildFigures();
    void showRowMenu(const QPoint &pos);

    StageServices m_services;
    Spec m_spec;
    QHBoxLayout *m_figures;
    QueueModel *m_model;
    QListView *m_view;
};
