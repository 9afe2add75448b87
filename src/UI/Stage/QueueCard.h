#pragma once

#include "UI/Stage/QueueTypes.h"
#include "UI/Stage/StageServices.h"

#include "DesignSystem/Kit/GlassFrame.h"

#include <QImage>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

class JobQueueModel;
class QHBoxLayout;
class QListView;

/// A batch on a glass card: the figures, a column header and one painted row per file (thumbnail, name and
/// facts, size before, size after, and waiting / progress / done / failed). A failed row carries an error line
/// with "Copy details", which puts the four-line failure report on the clipboard. While `onRemove` is given, a
/// row that is not running offers "Remove from the list" in its context menu. The rows are a list view over
/// the caller's `JobQueueModel`, so thousands of files stay cheap and a progress tick repaints one row; each
/// row's thumbnail is asked of the cache when the row is first painted. GUI thread; the services and the
/// model outlive the card.
class QueueCard final : public pv::GlassFrame {
    Q_OBJECT

public:
    struct Spec {
        QList<QueueFigure> figures;
        std::function<void(const QUuid &)> onRemove; ///< absent: no row can be removed
        QString failureVerb;
        QString toolName;
    };

    /// Shows the rows of `rows`.
    QueueCard(StageServices services, JobQueueModel &rows, Spec spec, QWidget *parent = nullptr);

    void setFigures(const QList<QueueFigure> &figures);
    void setOnRemove(std::function<void(const QUuid &)> onRemove);

    const QList<QueueFigure> &figures() const { return m_spec.figures; }
    JobQueueModel *model() const { return &m_model; }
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
    /// The stored thumbnail of the row's file, if any; starts its load when none was asked for yet, and
    /// repaints the file's rows when it arrives.
    std::optional<QImage> thumbnail(int index);

    StageServices m_services;
    JobQueueModel &m_model;
    Spec m_spec;
    QHBoxLayout *m_figures;
    QList<QWidget *> m_figureCells; // one per figure, in order
    QListView *m_view;
    QSet<QUrl> m_askedThumbnails;
};
