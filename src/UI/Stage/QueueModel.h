#pragma once

#include "UI/Stage/QueueTypes.h"

#include <QAbstractListModel>
#include <QSet>
#include <QUrl>

class ThumbnailCache;

/// The rows of a queue card as a list model. Replacing the rows with the same files in the same order
/// changes only the rows that differ (a progress tick repaints one row); any other change resets the list.
/// Thumbnails are asked of the cache once per file, when first painted, and repaint their row on arrival.
/// GUI thread; the cache (not owned) must outlive the model.
class QueueModel final : public QAbstractListModel {
    Q_OBJECT

public:
    explicit QueueModel(ThumbnailCache &thumbnails, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const QList<QueueRow> &rows() const { return m_rows; }
    const QueueRow &row(int index) const { return m_rows.at(index); }
    void setRows(const QList<QueueRow> &rows);
    void setRow(int index, const QueueRow &row);

    /// The stored thumbnail of the row's file, if any; starts its load when none was asked for yet.
    std::optional<QImage> thumbnail(int index);

private:
    ThumbnailCache &m_thumbnails;
    QList<QueueRow> m_rows;
    QSet<QUrl> m_asked;
};
