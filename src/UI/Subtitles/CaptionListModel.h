#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QUuid>

#include <optional>

class SubtitlesModel;
struct Caption;

/// The subtitle model's captions as rows of a list view, one per caption in list order. When the captions
/// change, rows whose caption keeps its id keep their place (and a row's open editor with it): only the run
/// between the unchanged head and tail is removed and inserted. Also carries the search text the rows tint
/// their matches by. GUI thread; the subtitle model outlives this one.
class CaptionListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    explicit CaptionListModel(SubtitlesModel &model, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const Caption &caption(int row) const;
    /// The row of caption `id`, or an invalid index.
    QModelIndex indexOf(const std::optional<QUuid> &id) const;
    bool canMerge(int row) const { return row + 1 < rowCount(); }
    /// Whether the caption of `row` is drawn on the selection pill: playing or selected.
    bool isOnPill(int row) const;
    bool isSelected(int row) const;
    /// Whether the caption of `row` holds the search text.
    bool isMatch(int row) const;

    /// The lower-cased search text; empty while search is closed.
    const QString &searchQuery() const { return m_query; }
    void setSearchQuery(const QString &query);

private:
    void captionsChanged();
    /// Tells the views that the rows of the captions `ids` look different.
    void rowsLookChanged(const QList<std::optional<QUuid>> &ids);

    SubtitlesModel &m_model;
    QList<QUuid> m_ids; // the captions' ids as the views know them
    QString m_query;
    std::optional<QUuid> m_selected; // as last told to the views
    std::optional<QUuid> m_active;
};
